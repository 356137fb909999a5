/*
 * Drives the sandbox ad clients frame by frame and checks when loads end, what a full-screen ad
 * does to the game beneath it, and which results come back. A test asks a client for something and
 * then steps frames, for loads end and results arrive in those frames, not inside the call.
 * AppLovin reports to the Ears component, the other clients to callbacks that fill a list. An ad
 * must have loaded before it can show, so tests wait a little over the 1 s load time first.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/ads/AdNetworks.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

// Hears AppLovin's events on the node it is registered by.
struct Ears : Component, AppLovinEventReceiver {
    std::vector<std::string> heard;
    void onAppLovinEventReceived(const std::string& ev) override { heard.push_back(ev); }
};

// The sandbox networks in an empty scene, loads taking 1 s of unscaled time.
class AdNetworksTest : public EngineTest {
protected:
    void SetUp() override {
        // The node's name is what a test passes to SetUnityAdListener. The node owns the
        // component, so this pointer holds only as long as the scene does.
        Load("ads", [this](Scene& s) { ears = &s.root().AddChild("ears").AddComponent<Ears>(); });
        Frames(1);
    }
    AdNetworks& ads() { return engine.ads(); }
    // Adding a half rounds to the nearest whole frame; plain truncation could lose a frame when
    // the division comes out just below a whole number.
    void Seconds(double s) { Frames(static_cast<int>(s / kStep + 0.5)); }
    // The ad card lives in the persistent scene, apart from the scene the test loads. The result
    // is null when no such node exists.
    SceneNode* AdNode(const std::string& name) { return engine.persistentScene().Find("AdScreen/" + name); }
    // A button counts only if it exists, is shown along with its parents and takes presses. The
    // name must be that of a node with a Button.
    bool Pressable(const std::string& button) {
        SceneNode* node = AdNode(button);
        return node && node->activeInHierarchy() && node->GetComponent<Button>()->interactable;
    }
    std::vector<EngineAdsShowResult> results;
    Ears* ears = nullptr;
};

TEST_F(AdNetworksTest, LoadsCompleteAfterTheLoadTimeOfUnscaledTimeEvenWhenTheGameStands) {
    engine.time().SetTimeScale(0);  // a paused game still loads its ads
    EngineAdsClient& engineAds = ads().engineAds();
    engineAds.Initialize("game", false);
    // The two checks stand at 0.9 s and 1.1 s, on either side of the 1 s load.
    Seconds(0.9);
    EXPECT_FALSE(engineAds.IsReady());
    Seconds(0.2);
    EXPECT_TRUE(engineAds.IsReady());
    EXPECT_TRUE(engineAds.IsReady(EngineAdsClient::kRewardedPlacement));
}

// A load ends when its seconds of unscaled time have passed, which in a game played at the window
// is a moment the wall clock decides: whether it fills is drawn apart from the game's draws.
TEST(AdFillTest, AnUncertainFillDrawsFromAStreamOfItsOwnNotTheGames) {
    // This test builds its own engine, since the seed and the fill setting are given to the
    // constructor.
    EngineOptions options;
    options.echoLog = false;
    options.seed = 5;
    options.settings.Set("adFillAppLovin", 0.5);
    Engine engine(options);
    AppLovinClient& applovin = engine.ads().appLovin();
    applovin.SetSdkKey("key");
    applovin.InitializeSdk();
    int filled = 0;
    for (int i = 0; i < 20; ++i) {
        applovin.PreloadInterstitial();
        // 70 frames are about 1.17 s, enough for the load; the 200 below are about 3.3 s, past the
        // three seconds before an interstitial can close.
        for (int f = 0; f < 70; ++f) engine.Frame(1.0 / 60);
        filled += applovin.HasPreloadedInterstitial();
        if (applovin.HasPreloadedInterstitial()) {
            // Showing uses up the ad held, so the next round counts a new load and not this one
            // again.
            applovin.ShowInterstitial();
            for (int f = 0; f < 200; ++f) engine.Frame(1.0 / 60);
            engine.ads().End(AdNetworks::Ending::Close);
        }
    }
    EXPECT_GT(filled, 0);
    EXPECT_LT(filled, 20);  // the fills were drawn
    // A generator of the same seed that nobody has drawn from gives the first number of the
    // sequence. Had a fill taken a number from the game's generator, the engine's would be further
    // along and the two would differ.
    Random untouched(5);
    EXPECT_EQ(engine.random().Range(0, 1000000), untouched.Range(0, 1000000));
}

TEST_F(AdNetworksTest, ANetworkThatDoesNotFillReportsTheFailureAsAnEvent) {
    AppLovinClient& applovin = ads().appLovin();
    applovin.SetSdkKey("key");
    applovin.InitializeSdk();
    applovin.SetUnityAdListener("ears");
    // The refusal is lifted before either load ends, so both fill. Were the outcome settled at the
    // call, the rewarded load would report LOADFAILED.
    ads().ForceFill(AdNetworkId::AppLovin, false);
    applovin.LoadRewardedInterstitial();
    ads().ForceFill(AdNetworkId::AppLovin, std::nullopt);  // the draw is made when the load completes
    applovin.PreloadInterstitial();
    Seconds(1.2);
    EXPECT_EQ(ears->heard, (std::vector<std::string>{"LOADEDREWARDED", "LOADEDINTER"}));

    // This refusal touches only loads still to end: the interstitial already held can be shown,
    // and the preload after it fails.
    ads().ForceFill(AdNetworkId::AppLovin, false);
    applovin.ShowInterstitial();
    Seconds(3.5);
    ads().End(AdNetworks::Ending::Close);
    applovin.PreloadInterstitial();
    Seconds(1.2);
    EXPECT_EQ(ears->heard.back(), "LOADFAILED");
    EXPECT_FALSE(applovin.HasPreloadedInterstitial());
}

TEST_F(AdNetworksTest, AnInterstitialCoversTheGameAndClosesOnlyAfterThreeSeconds) {
    AdMobClient& admob = ads().admob();
    auto interstitial = admob.CreateInterstitial("unit");
    std::vector<std::string> events;
    interstitial->events.onAdOpening = [&] { events.push_back("opening"); };
    interstitial->events.onAdClosed = [&] { events.push_back("closed"); };
    interstitial->LoadAd({});
    Seconds(1.2);
    ASSERT_TRUE(interstitial->IsLoaded());

    interstitial->Show();
    EXPECT_TRUE(events.empty()) << "events come in a later frame, never inside the call";
    Frames(1);
    EXPECT_EQ(events, std::vector<std::string>{"opening"});
    ASSERT_TRUE(ads().showing());
    EXPECT_EQ(ads().showing()->network, AdNetworkId::AdMob);
    EXPECT_EQ(AdNode("adCard/adNetwork")->GetComponent<Text>()->text, "AdMob");
    EXPECT_FALSE(Pressable("btn.SkipAd"));

    // The key stays down throughout: it reads as up while the ad covers the game, and as down
    // again after the close without a second SetKey.
    engine.input().SetKey("W", true);
    Frames(1);
    EXPECT_FALSE(engine.input().GetKey("W")) << "the game beneath takes no keys";
    Seconds(2.85);  // 2.88 s after the show
    EXPECT_FALSE(Pressable("btn.CloseAd"));
    Seconds(0.2);
    ASSERT_TRUE(Pressable("btn.CloseAd"));
    // The click takes the card away at once, but the closed event waits for the next frame, as the
    // opening event did.
    AdNode("btn.CloseAd")->GetComponent<Button>()->Click();
    EXPECT_FALSE(ads().showing());
    EXPECT_FALSE(engine.persistentScene().Find("AdScreen")->activeSelf());
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "closed"}));
    EXPECT_TRUE(engine.input().GetKey("W")) << "the game has its input back";
    EXPECT_FALSE(interstitial->IsLoaded()) << "an interstitial shows once";
}

TEST_F(AdNetworksTest, ARewardedVideoRunsFifteenSecondsUnlessSkipped) {
    EngineAdsClient& engineAds = ads().engineAds();
    engineAds.Initialize("game", false);
    Seconds(1.2);
    auto record = [this](EngineAdsShowResult r) { results.push_back(r); };
    engineAds.Show(EngineAdsClient::kRewardedPlacement, record);
    ASSERT_TRUE(ads().showing());
    EXPECT_TRUE(ads().showing()->video);
    EXPECT_TRUE(Pressable("btn.SkipAd"));
    // 14.9 s and then 15.1 s bracket the video's length. It ends by itself, with no press, and
    // reports Finished.
    Seconds(14.9);
    EXPECT_TRUE(results.empty());
    Seconds(0.2);
    EXPECT_EQ(results, std::vector<EngineAdsShowResult>{EngineAdsShowResult::Finished});
    EXPECT_FALSE(ads().showing());

    Seconds(1.2);  // the placement loads again after a show
    engineAds.Show(EngineAdsClient::kRewardedPlacement, record);
    Seconds(2);
    AdNode("btn.SkipAd")->GetComponent<Button>()->Click();
    Frames(1);
    EXPECT_EQ(results.back(), EngineAdsShowResult::Skipped);
}

// The window's Escape and Return reach the ad card's buttons by their roles.
TEST_F(AdNetworksTest, TheCardsButtonsAnswerTheSkipAndCloseRolesOnceTheyShow) {
    EngineAdsClient& engineAds = ads().engineAds();
    engineAds.Initialize("game", false);
    Seconds(1.2);
    engineAds.Show(EngineAdsClient::kRewardedPlacement, [this](EngineAdsShowResult r) { results.push_back(r); });
    // PressFirstOf tells whether it found a button to press, so a false answer here means that the
    // close button is not yet open to the player.
    EXPECT_FALSE(engine.ui().PressFirstOf({ButtonRole::CloseAd})) << "a video cannot be closed before its end";
    ASSERT_TRUE(engine.ui().PressFirstOf({ButtonRole::SkipAd, ButtonRole::CloseAd}));
    Frames(1);
    EXPECT_EQ(results, std::vector<EngineAdsShowResult>{EngineAdsShowResult::Skipped});

    auto interstitial = ads().admob().CreateInterstitial("unit");
    interstitial->LoadAd({});
    Seconds(1.2);
    interstitial->Show();
    Seconds(1);
    EXPECT_FALSE(engine.ui().PressFirstOf({ButtonRole::SkipAd, ButtonRole::CloseAd})) << "no skip, and no close yet";
    // This makes 3.2 s since the show, past the three seconds; at 1 s neither role had a button to
    // press.
    Seconds(2.2);
    EXPECT_TRUE(engine.ui().PressFirstOf({ButtonRole::SkipAd, ButtonRole::CloseAd}));
    EXPECT_FALSE(ads().showing());
}

TEST_F(AdNetworksTest, OneFullScreenAdAtATimeAndAnUnreadyShowFails) {
    EngineAdsClient& engineAds = ads().engineAds();
    auto record = [this](EngineAdsShowResult r) { results.push_back(r); };
    engineAds.Show("", record);  // not initialised: nothing loaded
    // A show that cannot start still answers its callback, one frame later, so a caller waiting
    // for a result is not left hanging.
    Frames(1);
    EXPECT_EQ(results, std::vector<EngineAdsShowResult>{EngineAdsShowResult::Failed});
    EXPECT_FALSE(ads().showing());

    engineAds.Initialize("game", false);
    Seconds(1.2);
    engineAds.Show("", record);
    // The first ad is still up, so this call fails without replacing it and without using up the
    // rewarded ad, which can be shown later.
    engineAds.Show(EngineAdsClient::kRewardedPlacement, record);
    Frames(1);
    EXPECT_EQ(results.back(), EngineAdsShowResult::Failed);
    EXPECT_EQ(ads().showing()->placement, EngineAdsClient::kDefaultPlacement);
    EXPECT_TRUE(engineAds.IsReady(EngineAdsClient::kRewardedPlacement)) << "the refused one is kept";
}

TEST_F(AdNetworksTest, InitialisingAgainWithTheSameIdKeepsWhatHasLoaded) {
    EngineAdsClient& engineAds = ads().engineAds();
    engineAds.Initialize("game", false);
    Seconds(1.2);
    engineAds.Initialize("game", false);
    // No frame passes after the second Initialize, so a load started afresh could not have ended
    // and this would be false.
    EXPECT_TRUE(engineAds.IsReady());
}

}  // namespace
