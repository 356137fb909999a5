#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AdKitFixture.h"
#include "ads/DestroyAdsLoadPannel.h"

namespace {

// Every network of the kit loaded: AdMob's interstitial, EngineAds' placements, AppLovin's
// interstitial and video, Chartboost's four locations.
class AdsCallerTest : public AdKitTest {
protected:
    void Loaded() {
        StartKit();
        Seconds(1.2);
    }
    void EndShowing() {
        Seconds(3.1);
        engine.ads().End(AdNetworks::Ending::Close);
        Frames(2);
    }
};

TEST_F(AdsCallerTest, TheFirstMainMenuOfARunShowsNothingAndTheNextShowsAdMob) {
    Loaded();
    AdsCallerVok& menu = MakeCaller(AdLocation::MainMenu);
    Open(menu);
    EXPECT_EQ(Showing(), "none");
    // The count has gone from 0 to 1, and a nonzero count is what lets a later main-menu request
    // show an ad.
    EXPECT_EQ(AdsIds_Vok::adsCount, 1);
    EXPECT_TRUE(menu.isMainMenuEnd);
    Open(menu);
    EXPECT_EQ(Showing(), "admob:interstitial") << "Chartboost is off: AdMob's interstitial";
    EXPECT_EQ(AdsIds_Vok::adsCount, 1) << "only the first main-menu request counts";
}

TEST_F(AdsCallerTest, WithChartboostOnTheMainMenuShowsItsCachedAd) {
    engine.remoteConfig().Set("CB_promotion", true);
    Loaded();
    AdsIds_Vok::adsCount = 3;  // a selection or a level came first
    Open(MakeCaller(AdLocation::MainMenu));
    EXPECT_EQ(Showing(), "chartboost:MainMenuEnd");
}

TEST_F(AdsCallerTest, ASelectionWithChartboostOffTriesOnlyAdMob) {
    engine.ads().ForceFill(AdNetworkId::AdMob, false);
    Loaded();
    // Held weakly so that the test does not keep the object alive: once a new load replaces
    // AdMob_Vok::interstitial, its last owner is gone and expired() turns true.
    std::weak_ptr<AdMobInterstitial> unloaded = AdMob_Vok::interstitial;
    Open(MakeCaller(AdLocation::Selection));
    EXPECT_EQ(Showing(), "none") << "EngineAds and AppLovin have ads, but the selection does not ask them";
    EXPECT_TRUE(unloaded.expired()) << "a new AdMob load started";
    EXPECT_EQ(AdsIds_Vok::adsCount, 1);
}

// With Chartboost on, the selection screen shows Chartboost's ad of its own location, "Static",
// leaving the main menu's for the main menu. With none cached there it caches one for the main
// menu's end, not for itself, and AdMob shows. (Only the ad kit's show operations cache "Static",
// and of the game's scenes only the ads demo carries them, so a player in the menu meets the
// second case; the kit here has them, as the demo does.)
TEST_F(AdsCallerTest, ASelectionWithChartboostOnShowsItsStaticAdOrCachesTheMainMenusOne) {
    engine.remoteConfig().Set("CB_promotion", true);
    Loaded();
    ASSERT_TRUE(engine.ads().chartboost().HasInterstitial("MainMenuEnd"));
    Open(MakeCaller(AdLocation::Selection));
    EXPECT_EQ(Showing(), "chartboost:Static");
    EXPECT_TRUE(engine.ads().chartboost().HasInterstitial("MainMenuEnd")) << "the main menu's ad stays for the main menu";
    EndShowing();

    // The next selection finds neither "Static" (shown) nor the main menu's (shown in the menu
    // meanwhile) cached.
    ASSERT_FALSE(engine.ads().chartboost().HasInterstitial("Static"));
    engine.ads().chartboost().ShowInterstitial("MainMenuEnd");
    EndShowing();
    ASSERT_FALSE(engine.ads().chartboost().HasInterstitial("MainMenuEnd"));
    Open(MakeCaller(AdLocation::Selection));
    EXPECT_EQ(Showing(), "admob:interstitial");
    Seconds(1.2);
    EXPECT_TRUE(engine.ads().chartboost().HasInterstitial("MainMenuEnd")) << "cached for the main menu's end";
    EXPECT_FALSE(engine.ads().chartboost().HasInterstitial("Static"));
}

TEST_F(AdsCallerTest, PauseShowsEngineAdsFirstAndStopsTheGame) {
    Loaded();
    // A shared copy this time. It keeps the object alive, so a replacement could not get the same
    // address, and equal pointers at the end prove that no new load began.
    auto admob = AdMob_Vok::interstitial;
    engine.time().SetTimeScale(0.00001);  // as the pause screen leaves it
    AdsCallerVok& pause = MakeCaller(AdLocation::Pause);
    Open(pause);
    EXPECT_EQ(Showing(), "engineads:video");
    EXPECT_EQ(engine.time().timeScale(), 0);
    EXPECT_TRUE(pause.isStatic);
    EXPECT_TRUE(engine.ads().appLovin().HasPreloadedInterstitial()) << "AppLovin was not asked";
    EXPECT_EQ(AdMob_Vok::interstitial, admob) << "AdMob was not asked";
}

TEST_F(AdsCallerTest, PauseWithNothingReadyAsksAppLovinAndAdMobToLoadAndStillStopsTheGame) {
    for (AdNetworkId network : {AdNetworkId::AdMob, AdNetworkId::AppLovin, AdNetworkId::EngineAds}) {
        engine.ads().ForceFill(network, false);
    }
    Loaded();
    std::weak_ptr<AdMobInterstitial> unloaded = AdMob_Vok::interstitial;
    engine.ads().ForceFill(AdNetworkId::AppLovin, true);  // what AppLovin loads from now on fills
    Open(MakeCaller(AdLocation::Pause));
    EXPECT_EQ(Showing(), "none");
    EXPECT_EQ(engine.time().timeScale(), 0);
    EXPECT_TRUE(unloaded.expired()) << "AdMob started a new load";
    Seconds(1.2);
    EXPECT_TRUE(engine.ads().appLovin().HasPreloadedInterstitial()) << "AppLovin was asked to preload";
}

// One row of the pass. A slot's position is the order of asking, its value a code: 0 is
// Chartboost, 1 AdMob, 2 EngineAds, 3 AppLovin, while 7 and 9 show nothing and end the pass.
struct PassCase {
    const char* name;
    std::vector<double> slots;  // remote AdPriority0..3
    bool admobFills, engineAdsFills, appLovinFills;
    std::string shown;
    // The caller's count afterwards: 0 after a shown ad, 4 once all four slots failed, otherwise
    // the index of the slot whose code ended the pass. With {1, 1, 7, 3} and AdMob empty it goes
    // 0, 1, 2 and stays there, so AppLovin in slot 3 is not reached although it would fill.
    int countAfter;
};

class GameEndPassTest : public AdsCallerTest, public ::testing::WithParamInterface<PassCase> {};

// An end-of-level pass walks the remote slots until one network has an ad.
TEST_P(GameEndPassTest, ThePassStopsAtTheFirstSlotWithAnAd) {
    const PassCase& c = GetParam();
    for (std::size_t i = 0; i < c.slots.size(); ++i) engine.remoteConfig().Set("AdPriority" + std::to_string(i), c.slots[i]);
    engine.ads().ForceFill(AdNetworkId::AdMob, c.admobFills);
    engine.ads().ForceFill(AdNetworkId::EngineAds, c.engineAdsFills);
    engine.ads().ForceFill(AdNetworkId::AppLovin, c.appLovinFills);
    Loaded();
    // Cleared so that the 1 checked below must come from this request; it is expected even in the
    // rows that show no ad.
    engine.prefs().SetInt("AdsShow", 0);
    AdsCallerVok& end = MakeCaller(AdLocation::GameEnd);
    Open(end);
    EXPECT_EQ(Showing(), c.shown);
    EXPECT_EQ(end.count, c.countAfter);
    EXPECT_EQ(engine.prefs().GetInt("AdsShow"), 1);
    EXPECT_EQ(AdsIds_Vok::adsCount, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Slots, GameEndPassTest,
    ::testing::Values(
        // Chartboost is off: the default slots go on to AdMob.
        PassCase{"DefaultsShowAdMob", {0, 1, 2, 3}, true, true, true, "admob:interstitial", 0},
        PassCase{"AdMobTwiceThenEngineAds", {1, 1, 2, 3}, false, true, true, "engineads:video", 0},
        PassCase{"LastSlotAppLovin", {1, 1, 2, 3}, false, false, true, "applovin:interstitial", 0},
        PassCase{"NothingLeavesTheCountAtFour", {0, 1, 2, 3}, false, false, false, "none", 4},
        PassCase{"CodeNineEndsThePass", {9, 1, 2, 3}, true, true, true, "none", 0},
        PassCase{"CodeSevenInSlotTwoStopsThere", {1, 1, 7, 3}, false, true, true, "none", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsCallerTest, AfterAPassThatFoundNothingTheSameScreenAsksNoNetwork) {
    for (AdNetworkId network : {AdNetworkId::AdMob, AdNetworkId::AppLovin, AdNetworkId::EngineAds}) {
        engine.ads().ForceFill(network, false);
    }
    Loaded();
    AdsCallerVok& end = MakeCaller(AdLocation::GameEnd);
    Open(end);
    // A count of 4 is past the last slot and nothing has reset it, so the second opening has no
    // slot left to ask, although the networks can fill by then.
    ASSERT_EQ(end.count, 4);
    for (AdNetworkId network : {AdNetworkId::AdMob, AdNetworkId::AppLovin, AdNetworkId::EngineAds}) {
        engine.ads().ForceFill(network, true);
    }
    Seconds(6);  // EngineAds tries its placements again and now fills
    ASSERT_TRUE(engine.ads().engineAds().IsReady());
    std::weak_ptr<AdMobInterstitial> admob = AdMob_Vok::interstitial;
    engine.prefs().SetInt("AdsShow", 0);
    Open(end);
    EXPECT_EQ(Showing(), "none");
    EXPECT_FALSE(admob.expired()) << "AdMob was asked";
    EXPECT_EQ(engine.prefs().GetInt("AdsShow"), 1);
    EXPECT_EQ(AdsIds_Vok::adsCount, 2);

    // A shown ad starts the next pass at slot 0 again.
    AdsCallerVok& other = MakeCaller(AdLocation::GameEnd);
    // The count belongs to each caller. This one is moved to slot 2, EngineAds by default, and the
    // shown ad must bring it from 2 back to 0.
    other.count = 2;
    Open(other);
    EXPECT_EQ(Showing(), "engineads:video");
    EXPECT_EQ(other.count, 0);
}

TEST_F(AdsCallerTest, AFailedProbeTriesAdMobAndThenThePassFromTheNextSlot) {
    for (AdNetworkId network : {AdNetworkId::AdMob, AdNetworkId::AppLovin}) engine.ads().ForceFill(network, false);
    Loaded();
    AdsCallerVok& pause = MakeCaller(AdLocation::Pause);
    pause.isStatic = true;  // as an earlier pause left it
    engine.time().SetTimeScale(0.00001);
    // Handing over the answer directly makes the probe fail by choice. A successful answer would
    // have set a pause's time scale to 0, so the unchanged 0.00001 tells the two paths apart.
    pause.InternetResponce(false);
    EXPECT_EQ(Showing(), "engineads:video") << "AdMob had nothing: the pass went on from slot 1 (AdMob again) to EngineAds in slot 2";
    EXPECT_EQ(engine.time().timeScale(), 0.00001) << "without the dispatch the time scale stays";
}

TEST_F(AdsCallerTest, AnAnswerForAScreenThatClosedMeanwhileIsDropped) {
    Loaded();
    engine.time().SetTimeScale(0.00001);
    AdsCallerVok& pause = MakeCaller(AdLocation::Pause);
    pause.node().SetActive(true);
    pause.node().SetActive(false);  // resumed before the answer came
    engine.time().SetTimeScale(1);
    Frames(2);
    EXPECT_EQ(Showing(), "none");
    EXPECT_EQ(engine.time().timeScale(), 1) << "a late pause answer froze the game";

    // Opened three times before one answer: one request.
    AdsCallerVok& selection = MakeCaller(AdLocation::Selection);
    // Closing before opening makes each SetActive(true) a real change from inactive to active.
    // Three separate answers would bring adsCount to 3.
    for (int i = 0; i < 3; ++i) {
        selection.node().SetActive(false);
        selection.node().SetActive(true);
    }
    Frames(2);
    EXPECT_EQ(AdsIds_Vok::adsCount, 1);
}

TEST_F(OfflineAdKitTest, WithoutANetworkAPauseLeavesEverythingAsItWas) {
    StartKit();
    Seconds(1.2);
    engine.time().SetTimeScale(0.00001);
    AdsCallerVok& pause = MakeCaller(AdLocation::Pause);
    Open(pause);
    Frames(2);
    EXPECT_EQ(Showing(), "none");
    EXPECT_EQ(engine.time().timeScale(), 0.00001);
    EXPECT_FALSE(pause.isStatic);
}

// The scene set-up shows its "Loading ad..." panel when a caller announces a request; the
// caller announces exactly the openings that may lead to an ad, by the same rule that decides
// whether it asks for one: never the run's first main menu, never without a network.
TEST_F(AdsCallerTest, AnOpeningIsAnnouncedExactlyWhenItMayLeadToAnAd) {
    struct Opening {
        AdLocation location;
        bool announced;
        const char* showing;
    };
    const Opening openings[] = {
        {AdLocation::MainMenu, false, "none"},                // the run's first main menu
        {AdLocation::MainMenu, true, "admob:interstitial"},   // the next one
        {AdLocation::Selection, true, "admob:interstitial"},
        {AdLocation::Pause, true, "engineads:video"},
        {AdLocation::MainMenu, true, "admob:interstitial"},
    };
    Loaded();
    for (const Opening& o : openings) {
        SCOPED_TRACE(static_cast<int>(o.location));
        AdsCallerVok& caller = MakeCaller(o.location);
        int announced = 0;
        caller.adRequested.Subscribe([&announced] { ++announced; });
        Open(caller);
        EXPECT_EQ(announced, o.announced ? 1 : 0);
        EXPECT_EQ(Showing(), o.showing);
        EndShowing();
        Seconds(1.2);  // every network loads again
        engine.time().SetTimeScale(1);
        caller.node().SetActive(false);
    }
}

TEST_F(OfflineAdKitTest, WithoutANetworkNoOpeningIsAnnounced) {
    StartKit();
    Seconds(1.2);
    for (AdLocation location : {AdLocation::MainMenu, AdLocation::MainMenu, AdLocation::Selection, AdLocation::Pause,
                                AdLocation::GameEnd}) {
        AdsCallerVok& caller = MakeCaller(location);
        int announced = 0;
        caller.adRequested.Subscribe([&announced] { ++announced; });
        Open(caller);
        EXPECT_EQ(announced, 0) << static_cast<int>(location);
    }
}

TEST_F(AdKitTest, TheLoadingPanelGoesAfterAThirdOfASecondEvenWhenTheGameStands) {
    StartKit();
    engine.time().SetTimeScale(0);  // the level-failed screen stands still
    SceneNode& panel = engine.activeScene()->root().AddChild("AdsLoadPannel");
    panel.AddComponent<DestroyAdsLoadPannel>();
    WeakRef<SceneNode> alive(&panel);
    // With the time scale at 0, only unscaled time can run the delay down. The checks fall at 0.28
    // s and at 0.28 + 0.05 = 0.33 s, and the panel must go between them.
    Seconds(0.28);
    EXPECT_TRUE(alive);
    Seconds(0.05);
    EXPECT_FALSE(alive);
}

// A publisher's cap: within interstitialMinGapSeconds of the last interstitial a screen asks for
// none, so the pause opened a few seconds after the menu's ad shows nothing, announces no
// "Loading ad..." and stops no time; with the default 0 it shows as the placement always did.
class InterstitialGapTest : public AdKitTest, public ::testing::WithParamInterface<double> {
protected:
    InterstitialGapTest() : AdKitTest("online", GetParam()) {}
};

TEST_P(InterstitialGapTest, AScreenWithinTheGapAsksForNoInterstitial) {
    const double gap = GetParam();
    StartKit();
    Seconds(1.2);
    AdsIds_Vok::adsCount = 1;  // not the run's first main menu
    Open(MakeCaller(AdLocation::MainMenu));
    ASSERT_EQ(Showing(), "admob:interstitial");
    Seconds(3.1);
    engine.ads().End(AdNetworks::Ending::Close);
    Seconds(1.2);  // every network has an ad again

    engine.time().SetTimeScale(0.00001);  // as the pause screen leaves it
    AdsCallerVok& pause = MakeCaller(AdLocation::Pause);
    int announced = 0;
    pause.adRequested.Subscribe([&announced] { ++announced; });
    Open(pause);
    if (gap == 0) {
        EXPECT_EQ(Showing(), "engineads:video");
        EXPECT_EQ(engine.time().timeScale(), 0);
        EXPECT_EQ(announced, 1);
        return;
    }
    EXPECT_EQ(Showing(), "none");
    EXPECT_EQ(engine.time().timeScale(), 0.00001) << "no ad is asked for, so play is not stopped for one";
    EXPECT_EQ(announced, 0) << "no loading panel for an ad that will not come";

    // Once the gap has passed since the menu's ad went on the screen, the next opening shows.
    Seconds(gap);
    Open(pause);
    EXPECT_EQ(Showing(), "engineads:video");
    EXPECT_EQ(announced, 1);
}

INSTANTIATE_TEST_SUITE_P(Gaps, InterstitialGapTest, ::testing::Values(0.0, 60.0),
                         [](const auto& info) { return info.param == 0 ? "NoGap" : "SixtySeconds"; });

// Two screens opened together both pass the first look; the second's answer comes after the
// first's ad went up, and it asks for nothing: the pause does not stop play under the menu's ad.
class InterstitialGapRaceTest : public AdKitTest {
protected:
    InterstitialGapRaceTest() : AdKitTest("online", 60) {}
};

TEST_F(InterstitialGapRaceTest, AnAnswerThatComesAfterAnotherScreensAdAsksForNone) {
    StartKit();
    Seconds(1.2);
    AdsIds_Vok::adsCount = 1;
    AdsCallerVok& menu = MakeCaller(AdLocation::MainMenu);
    AdsCallerVok& pause = MakeCaller(AdLocation::Pause);
    engine.time().SetTimeScale(0.00001);
    menu.node().SetActive(true);
    pause.node().SetActive(true);
    Frames(1);
    EXPECT_EQ(Showing(), "admob:interstitial");
    EXPECT_EQ(engine.time().timeScale(), 0.00001);
    EXPECT_FALSE(pause.isStatic);
}

}  // namespace
