#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AdKitFixture.h"
#include "platform/ui/UiRect.h"

namespace {

// The AdMob banners on screen, oldest first.
std::vector<SceneNode*> ShownBanners(Engine& engine) {
    std::vector<SceneNode*> shown;
    SceneNode* banners = engine.persistentScene().Find("AdBanners");
    // The AdBanners node may not exist yet, which counts as no banners shown.
    if (!banners) return shown;
    for (std::size_t i = 0; i < banners->childCount(); ++i) {
        if (banners->child(i).activeSelf()) shown.push_back(&banners->child(i));
    }
    return shown;
}

// Counts log lines, not occurrences: a line that holds the text twice adds one.
int Lines(Engine& engine, const std::string& text) {
    int n = 0;
    for (const auto& line : engine.log().lines()) n += line.text.find(text) != std::string::npos;
    return n;
}

// --- AdMob -------------------------------------------------------------------------------

class BannerPositionTest : public AdKitTest, public ::testing::WithParamInterface<BannerPosition> {
protected:
    // Runs after the base constructor, yet in time: BuildKit reads bannerPosition only when
    // StartKit loads the scene.
    BannerPositionTest() { bannerPosition = GetParam(); }
};

TEST_P(BannerPositionTest, TheBannerShowsWhereTheConfigurationPutsIt) {
    StartKit();
    Seconds(1.2);
    auto shown = ShownBanners(engine);
    ASSERT_EQ(shown.size(), 1u);
    CanvasRect rect = UiRect::RectOf(*shown[0]);
    // The canvas is 1280 by 720 with y growing downwards, so a centred banner has its middle at
    // 640, a bottom one ends at 720 and a top one begins at 0.
    EXPECT_NEAR(rect.center().x, 640, 1);
    if (GetParam() == BannerPosition::Bottom) {
        EXPECT_NEAR(rect.min.y + rect.size.y, 720, 1);
    } else {
        EXPECT_NEAR(rect.min.y, 0, 1);
    }
    EXPECT_NEAR(rect.size.x, 320, 1);
}

INSTANTIATE_TEST_SUITE_P(BottomAndTop, BannerPositionTest, ::testing::Values(BannerPosition::Bottom, BannerPosition::Top));

TEST_F(AdKitTest, AShownInterstitialIsReplacedAtOnceAndAgainWhenItCloses) {
    StartKit();
    Seconds(1.2);
    ASSERT_TRUE(AdMob_Vok::IsInterstitialReady());
    // Holding the old pointer keeps that object alive, so a new interstitial cannot reuse its
    // address and pass for the same one. The copy taken after the show does the same for the
    // second comparison.
    std::shared_ptr<AdMobInterstitial> shown = AdMob_Vok::interstitial;
    AdMob_Vok::ShowInterstitial();
    std::shared_ptr<AdMobInterstitial> afterShow = AdMob_Vok::interstitial;
    EXPECT_NE(afterShow, shown) << "a new load starts right after the show";
    ASSERT_TRUE(engine.ads().showing());
    Seconds(3.1);
    ASSERT_TRUE(engine.ads().End(AdNetworks::Ending::Close));
    Frames(2);
    EXPECT_NE(AdMob_Vok::interstitial, afterShow) << "and another when the shown one closes";
    EXPECT_EQ(Lines(engine, "HandleInterstitialOpened event received"), 1);
    EXPECT_EQ(Lines(engine, "HandleInterstitialClosed event received"), 1);
    EXPECT_FALSE(engine.ads().showing());
}

TEST_F(AdKitTest, EachFailedReadinessTestReplacesTheInterstitialAndFreesTheOldOne) {
    engine.ads().ForceFill(AdNetworkId::AdMob, false);
    StartKit();
    Seconds(1.2);
    EXPECT_EQ(Lines(engine, "HandleInterstitialFailedToLoad event received with message: "), 1);
    std::vector<std::weak_ptr<AdMobInterstitial>> replaced;
    for (int i = 0; i < 5; ++i) {
        std::weak_ptr<AdMobInterstitial> before = AdMob_Vok::interstitial;
        EXPECT_FALSE(AdMob_Vok::IsInterstitialReady());
        EXPECT_TRUE(before.expired()) << "call " << i << ": the replaced interstitial was kept";
        replaced.push_back(AdMob_Vok::interstitial);
    }
    for (std::size_t i = 0; i + 1 < replaced.size(); ++i) EXPECT_TRUE(replaced[i].expired());
    EXPECT_FALSE(replaced.back().expired());
    // Each of the five loads still ends, and each failure is one line: the four freed ones too.
    Seconds(1.2);
    EXPECT_EQ(Lines(engine, "HandleInterstitialFailedToLoad event received with message: "), 1 + 5);
}

// A banner freed while it loads reports its load as well, and never shows.
TEST_F(AdKitTest, BannersReplacedWhileTheyLoadStillReportTheirLoadsAndStayOffTheScreen) {
    StartKit();
    Seconds(1.2);
    ASSERT_EQ(Lines(engine, "HandleAdLoaded event received."), 1);
    // The kit holds the newest banner and the one before: the second of these requests lets the
    // first frame's banner go, the third lets go of the first request's, still loading.
    for (int i = 0; i < 3; ++i) showAds->AdMobBanner();
    Seconds(1.2);
    EXPECT_EQ(Lines(engine, "HandleAdLoaded event received."), 1 + 3);
    EXPECT_EQ(ShownBanners(engine).size(), 2u) << "the two banners held show; the freed one never does";
}

TEST_F(AdKitTest, ANewBannerJoinsTheOneShowingAndHideTakesOnlyTheNewer) {
    StartKit();
    Seconds(1.2);
    // The kit has already requested one banner at its start; this asks for the second.
    showAds->AdMobBanner();
    Seconds(1.2);
    auto shown = ShownBanners(engine);
    ASSERT_EQ(shown.size(), 2u);
    showAds->HideAdMobBanner();
    auto after = ShownBanners(engine);
    ASSERT_EQ(after.size(), 1u);
    // ShownBanners lists the oldest first, so the survivor has to be the kit's own banner.
    EXPECT_EQ(after[0], shown[0]);
    // A third request lets go of the first banner: at most two are ever held.
    showAds->AdMobBanner();
    Seconds(1.2);
    SceneNode* banners = engine.persistentScene().Find("AdBanners");
    // Counts hidden banners too, so a banner merely switched off, not let go, would show up here.
    EXPECT_EQ(banners->childCount(), 2u);
    // One load for the kit's start and one for each of the two later requests that were given time
    // to finish.
    EXPECT_EQ(Lines(engine, "HandleAdLoaded event received."), 3);
}

// --- AppLovin ----------------------------------------------------------------------------

// In an event list, this stands for the game asking AppLovin to show its rewarded video.
const std::string kAskToShow = "(the game asks for the video)";

struct EventCase {
    const char* name;
    std::vector<std::string> events;
    float volume;  // the listener volume afterwards, from 0.5
    int paid;
};

class AppLovinEventTest : public AdKitTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AppLovinEventTest, EachEventSetsTheVolumeAndPaysAsItSays) {
    StartKit();
    engine.audio().SetListenerVolume(0.5f);
    for (const std::string& ev : GetParam().events) {
        if (ev == kAskToShow) Lovin_Vok::ShowRewardedVideo(engine.ads().appLovin());
        else lovin().onAppLovinEventReceived(ev);
    }
    EXPECT_FLOAT_EQ(volume(), GetParam().volume);
    EXPECT_EQ(store.paid, GetParam().paid);
}

const std::string kApproval = "REWARDAPPROVEDINFO|1|video";

INSTANTIATE_TEST_SUITE_P(
    Events, AppLovinEventTest,
    ::testing::Values(EventCase{"DisplayedMutes", {"DISPLAYEDINTER"}, 0, 0}, EventCase{"VideoBeganMutes", {"VIDEOBEGAN"}, 0, 0},
                      EventCase{"HiddenRestores", {"DISPLAYEDINTER", "HIDDENINTER"}, 1, 0},
                      EventCase{"VideoStoppedRestores", {"VIDEOBEGAN", "VIDEOSTOPPED"}, 1, 0},
                      EventCase{"ApprovalPaysTheVideo", {kAskToShow, "VIDEOBEGAN", kApproval}, 1, 1},
                      EventCase{"ALoneApprovalPaysTheVideo", {kAskToShow, kApproval}, 1, 1},
                      EventCase{"RepeatedApprovalPaysOnce", {kAskToShow, "VIDEOBEGAN", kApproval, kApproval}, 1, 1},
                      EventCase{"AnApprovalBeforeTheVideoBeganPaysOnce", {kAskToShow, kApproval, "VIDEOBEGAN", kApproval}, 1, 1},
                      EventCase{"TwoVideosPayTwice",
                                {kAskToShow, "VIDEOBEGAN", kApproval, kAskToShow, "VIDEOBEGAN", kApproval}, 1, 2},
                      EventCase{"AnApprovalTheGameDidNotAskForPaysNothing", {"VIDEOBEGAN", kApproval}, 1, 0},
                      EventCase{"LoadedChangesNothing", {"LOADEDINTER"}, 0.5f, 0},
                      EventCase{"ClosedEarlyChangesNothing", {"USERCLOSEDEARLY"}, 0.5f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdKitTest, AWatchedAppLovinVideoMutesTheGamePaysOnceAndLoadsTheNext) {
    StartKit();
    Seconds(1.2);
    ASSERT_TRUE(engine.ads().appLovin().IsIncentInterstitialReady());
    showAds->ShowAppLovinRewarded();
    Frames(2);
    EXPECT_FLOAT_EQ(volume(), 0);
    // No call to End: the video has to run out by itself within this time.
    Seconds(15.1);
    EXPECT_FALSE(engine.ads().showing());
    EXPECT_FLOAT_EQ(volume(), 1);
    EXPECT_EQ(store.paid, 1);
    EXPECT_EQ(engine.prefs().GetString("a", ""), "rewarded ad is called");
    // Long enough for the 1 s load that follows the video.
    Seconds(1.2);
    EXPECT_TRUE(engine.ads().appLovin().IsIncentInterstitialReady()) << "the next video was loaded";
}

TEST_F(OfflineAdKitTest, WithoutNetworkAnAdStillEndsLoudAndAWatchedVideoStillPays) {
    StartKit();
    lovin().onAppLovinEventReceived("DISPLAYEDINTER");
    EXPECT_FLOAT_EQ(volume(), 0);
    lovin().onAppLovinEventReceived("HIDDENINTER");
    EXPECT_FLOAT_EQ(volume(), 1);
    Lovin_Vok::ShowRewardedVideo(engine.ads().appLovin());
    lovin().onAppLovinEventReceived("VIDEOBEGAN");
    lovin().onAppLovinEventReceived("REWARDAPPROVEDINFO|1|video");
    EXPECT_EQ(store.paid, 1);
}

// Outside the menu, where nothing resets the count, each failed load counts, AppLovin's failed
// interstitial as well, and the rewarded video is loaded again at once the first time, then
// after pauses of 1, 2 and 4 s, never longer, with one load in flight.
TEST_F(AdKitTest, FailedLoadsCountEachAndAreRetriedAtOnceThenAfterPausesOfAFewSeconds) {
    engine.ads().ForceFill(AdNetworkId::AppLovin, false);
    StartKit();  // the kit's scene is not the menu
    // Loads take 1 s. At 1 s the first frame's rewarded load and interstitial preload both fail
    // (2): the first failure reloads at once, the second pauses 1 s. At 2 s that reload fails
    // (3) while the pause waits, which then loads once; it fails at 3 s (4), and from then on
    // 4 s pass between a failure and the next load.
    struct Check {
        double at;  // seconds since the first frame
        int count;
    };
    const Check checks[] = {{0.9, 0}, {1.1, 2}, {1.9, 2},  {2.1, 3},  {2.9, 3},  {3.1, 4},
                            {7.9, 4}, {8.1, 5}, {12.9, 5}, {13.1, 6}, {17.9, 6}, {18.1, 7}};
    double now = 0;
    for (const Check& c : checks) {
        Seconds(c.at - now);
        now = c.at;
        EXPECT_EQ(lovin().count, c.count) << "at " << c.at << " s";
    }
}

TEST(LovinPauseTest, ThePauseBeforeAReloadGrowsToAFewSecondsAndNoFurther) {
    const double expected[] = {0, 0, 1, 2, 4, 4, 4};
    for (int failures = 0; failures < 7; ++failures) {
        EXPECT_EQ(Lovin_Vok::PauseAfterFailures(failures), expected[failures]) << failures << " failures";
    }
    EXPECT_EQ(Lovin_Vok::PauseAfterFailures(1000000), Lovin_Vok::kMaxPauseSeconds);
}

TEST_F(AdKitTest, TheHundredthReloadIsTheLastOutsideTheMenuAndAnEventInTheMenuStartsAgain) {
    StartKit();
    engine.ads().ForceFill(AdNetworkId::AppLovin, false);
    Lovin_Vok& adapter = lovin();
    adapter.count = 99;
    adapter.onAppLovinEventReceived("LOADFAILED");
    EXPECT_EQ(adapter.count, 100);
    Seconds(Lovin_Vok::kMaxPauseSeconds + 2);  // past any reload
    adapter.onAppLovinEventReceived("LOADFAILED");
    EXPECT_EQ(adapter.count, 100);

    engine.LoadScene("Menu");
    Frames(1);
    adapter.onAppLovinEventReceived("LOADEDINTER");
    EXPECT_EQ(adapter.count, 0);
    EXPECT_EQ(adapter.ActiveSceneName, "Menu");
}

// --- One adapter per process -------------------------------------------------------------

TEST_F(AdKitTest, LoadingTheKitAgainKeepsOneAdapterOfEachAndPaysOnce) {
    StartKit();
    Seconds(1.2);
    StartKit();  // the splash loaded a second time
    Seconds(1.2);
    int admobs = 0, lovins = 0;
    // Visits the nodes by name, so a second adapter is found wherever it was put.
    engine.ForEachNode([&](SceneNode& n) {
        admobs += n.name() == "AdMob_Vok";
        lovins += n.name() == "Lovin_Vok";
    });
    EXPECT_EQ(admobs, 1);
    EXPECT_EQ(lovins, 1);
    EXPECT_EQ(ShownBanners(engine).size(), 1u) << "the second copy requested no banner";
    // Building the kit again has pointed showAds at the new scene's component; a pointer saved
    // before the second start would be stale.
    showAds->ShowAppLovinRewarded();
    Seconds(15.2);
    // Two live adapters would both hear the approval and could pay twice.
    EXPECT_EQ(store.paid, 1);
}

// --- Show operations ---------------------------------------------------------------------

TEST_F(AdKitTest, TheFirstFrameAsksChartboostToCacheEveryLocation) {
    StartKit();
    EXPECT_TRUE(engine.log().Contains("Cache ChartBoost MM Start"));
    Seconds(1.2);
    // The four locations are cached by the first frame's request alone; the test asks for none of
    // them itself.
    for (const char* location : {"MainMenuEnd", "MainMenuStart", "Static", "GameLoopEnd"}) {
        EXPECT_TRUE(engine.ads().chartboost().HasInterstitial(location)) << location;
    }
    showAds->ChartBoost();
    EXPECT_TRUE(engine.log().Contains("ChartBoost Shown MainMenuStart"));
    auto showing = engine.ads().showing();
    ASSERT_TRUE(showing);
    EXPECT_EQ(showing->network, AdNetworkId::Chartboost);
    EXPECT_EQ(showing->placement, "MainMenuStart");
}

TEST_F(AdKitTest, ARewardedAdComesFromEngineAdsWhenBothNetworksHaveOne) {
    StartKit();
    Seconds(1.2);
    // Both networks are proved ready first, so the result shows a preference and not just which
    // one had an ad.
    ASSERT_TRUE(engine.ads().appLovin().IsIncentInterstitialReady());
    ASSERT_TRUE(engine.ads().engineAds().IsReady(EngineAdsClient::kRewardedPlacement));
    showAds->ShowRewardedAd();
    auto showing = engine.ads().showing();
    ASSERT_TRUE(showing);
    EXPECT_EQ(showing->network, AdNetworkId::EngineAds);
    EXPECT_EQ(showing->placement, EngineAdsClient::kRewardedPlacement);
    EXPECT_TRUE(engine.ads().appLovin().IsIncentInterstitialReady()) << "AppLovin's video stays for later";
}

// The rewarded video is asked for by its own placement: whether EngineAds' interstitial is ready
// says nothing about its video. With the video used up (and nothing loading again) AppLovin's
// comes; with only the interstitial used up, EngineAds' video still comes.
struct UsedUpCase {
    const char* name;
    const char* usedUp;  // the EngineAds placement shown before
    const char* shows;
};

class RewardedPlacementTest : public AdKitTest, public ::testing::WithParamInterface<UsedUpCase> {};

TEST_P(RewardedPlacementTest, ARewardedAdAsksEngineAdsForItsVideoNotItsInterstitial) {
    StartKit();
    Seconds(1.2);
    EngineAdsClient& engineAds = engine.ads().engineAds();
    engine.ads().ForceFill(AdNetworkId::EngineAds, false);  // what is shown now is not loaded again
    engineAds.Show(GetParam().usedUp);
    ASSERT_TRUE(engine.ads().End(AdNetworks::Ending::Skip));
    Frames(2);
    ASSERT_FALSE(engineAds.IsReady(GetParam().usedUp));
    ASSERT_NE(engineAds.IsReady(EngineAdsClient::kRewardedPlacement), engineAds.IsReady(EngineAdsClient::kDefaultPlacement));
    ASSERT_TRUE(engine.ads().appLovin().IsIncentInterstitialReady());
    showAds->ShowRewardedAd();
    EXPECT_EQ(Showing(), GetParam().shows);
}

INSTANTIATE_TEST_SUITE_P(UsedUp, RewardedPlacementTest,
                         ::testing::Values(UsedUpCase{"TheVideo", EngineAdsClient::kRewardedPlacement, "applovin:rewarded"},
                                           UsedUpCase{"TheInterstitial", EngineAdsClient::kDefaultPlacement,
                                                      "engineads:rewardedVideo"}),
                         [](const auto& info) { return std::string(info.param.name); });

// How a video is ended, the log line expected for it and the payments that follow.
struct EndingCase {
    AdNetworks::Ending ending;
    const char* line;
    int paid;
};

class EngineAdsEndingTest : public AdKitTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(EngineAdsEndingTest, OnlyAFinishedVideoPays) {
    StartKit();
    Seconds(1.2);
    showAds->ShowEngineAdsRewardedAd();
    ASSERT_TRUE(engine.ads().showing());
    Seconds(4);
    ASSERT_TRUE(engine.ads().End(GetParam().ending));
    // Gives the ending time to reach the show operations before the log and the store are read.
    Frames(2);
    EXPECT_TRUE(engine.log().Contains(GetParam().line));
    EXPECT_EQ(store.paid, GetParam().paid);
}

INSTANTIATE_TEST_SUITE_P(Endings, EngineAdsEndingTest,
                         ::testing::Values(EndingCase{AdNetworks::Ending::Finish, "The ad was successfully shown.", 1},
                                           EndingCase{AdNetworks::Ending::Skip, "The ad was skipped before reaching the end.", 0},
                                           EndingCase{AdNetworks::Ending::Fail, "The ad failed to be shown.", 0}));

TEST_F(AdKitTest, ShowOperationsSwitchTheScreensAdNodes) {
    StartKit();
    SceneNode& simple = engine.activeScene()->root().AddChild("simple");
    SceneNode& rewarded = engine.activeScene()->root().AddChild("rewarded");
    showAds->simple = &simple;
    showAds->rewarded = &rewarded;
    // Only the kit's first frame has run, far short of the 1 s a load takes.
    showAds->ShowEngineAds();  // nothing loaded yet: both stay off
    EXPECT_FALSE(simple.activeSelf());
    EXPECT_FALSE(rewarded.activeSelf());
    // Switched on by hand, so that finding it off further down proves ShowEngineAds turned it off.
    showAds->EnableRewarded();
    EXPECT_TRUE(rewarded.activeSelf());
    Seconds(1.2);
    // The same call as before, now with an ad loaded: it shows the ad and swaps the two nodes.
    showAds->ShowEngineAds();
    EXPECT_TRUE(simple.activeSelf());
    EXPECT_FALSE(rewarded.activeSelf());
    ASSERT_TRUE(engine.ads().showing());
    EXPECT_EQ(engine.ads().showing()->placement, EngineAdsClient::kDefaultPlacement);
}

}  // namespace
