#include <iostream>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "ads/Lovin_Vok.h"
#include "game/Data.h"
#include "game/GameConstants.h"
#include "menus/WatchVideoStore.h"
#include "platform/ads/AdNetworks.h"

namespace {

// Sits beside the AppLovin adapter and notes each event after the adapter has handled it, with
// the adapter's count of reloads and the unscaled time.
struct AppLovinEventNotes : Component, AppLovinEventReceiver {
    struct Note {
        std::string ev;
        int count;
        double at;
    };
    void onAppLovinEventReceived(const std::string& ev) override {
        notes.push_back({ev, node().GetComponent<Lovin_Vok>()->count, engine().time().unscaledTime()});
    }
    std::vector<Note> Failures() const {
        std::vector<Note> failures;
        for (const Note& n : notes) {
            if (n.ev == "LOADFAILED") failures.push_back(n);
        }
        return failures;
    }
    std::vector<Note> notes;
};

// The game from its splash, online, so that the sandbox networks have loaded by the time the
// main menu shows; then the "Free coins" store.
class VideoStoreTest : public SceneTest {
protected:
    VideoStoreTest() : SceneTest("online") {}

    void StartGame() {
        engine.LoadScene("Splash");
        for (int i = 0; i < 600 && !(engine.activeScene()->name() == "_MainMenu"); ++i) Frames(1);
        ASSERT_EQ(engine.activeScene()->name(), "_MainMenu");
        Frames(1);
    }
    void OpenStore() {
        StartGame();
        Click("btn.WatchVideoStore");
    }
    std::string Showing() {
        auto ad = engine.ads().showing();
        return ad ? std::string(AdNetworks::KeyOf(ad->network)) + ":" + ad->placement : "none";
    }
    // Plays the video on screen to its end, or skips it, and lets the network load the next.
    void EndVideo(AdNetworks::Ending how) {
        ASSERT_TRUE(engine.ads().End(how));
        Seconds(1.2);
    }
    void Watch(int pack, AdNetworks::Ending how = AdNetworks::Ending::Finish) {
        Click("btn.WatchVideoAd." + std::to_string(pack));
        ASSERT_NE(Showing(), "none");
        EndVideo(how);
    }
    int Coins() { return Pref("Total_Coins", 0); }

    Lovin_Vok& lovin() { return *engine.persistentScene().Find("Lovin_Vok")->GetComponent<Lovin_Vok>(); }
    AppLovinEventNotes& NoteAppLovinEvents() { return lovin().node().AddComponent<AppLovinEventNotes>(); }
    bool AppLovinVideoReady() { return engine.ads().appLovin().IsIncentInterstitialReady(); }
    // Unscaled seconds until AppLovin has a rewarded video ready, at most `most`.
    double SecondsUntilAppLovinVideo(double most) {
        double from = engine.time().unscaledTime();
        while (!AppLovinVideoReady() && engine.time().unscaledTime() - from < most) Frames(1);
        return engine.time().unscaledTime() - from;
    }
    // Closes the interstitial on screen, if one is, as a player would once it lets them.
    void CloseAnyAd() {
        if (!engine.ads().showing()) return;
        Seconds(3.1);
        ASSERT_TRUE(engine.ads().End(AdNetworks::Ending::Close));
        Frames(1);
    }
    // Runs frames until the next failed AppLovin load has been heard.
    void UntilNextFailure(const AppLovinEventNotes& notes) {
        std::size_t before = notes.Failures().size();
        for (int i = 0; i < 3600 && notes.Failures().size() == before; ++i) Frames(1);
        ASSERT_GT(notes.Failures().size(), before) << "no failed load within a minute";
    }
};

TEST_F(VideoStoreTest, TheTwoVideoPackPaysOnItsSecondVideoAndTheMenuShowsTheCoins) {
    OpenStore();
    Click("btn.WatchVideoAd.2");
    EXPECT_EQ(Showing(), "engineads:rewardedVideo");
    EndVideo(AdNetworks::Ending::Finish);
    EXPECT_EQ(TextOf("watchVideo2"), "1/2");
    EXPECT_EQ(Coins(), 0);
    Watch(2);
    EXPECT_EQ(TextOf("watchVideo2"), "0/2");
    EXPECT_EQ(Coins(), 150);
    EXPECT_EQ(TextOf("_COINSobject/#0"), "150");
    EXPECT_TRUE(engine.log().Contains("The ad was successfully shown."));
}

TEST_F(VideoStoreTest, ASkippedVideoPaysNothing) {
    OpenStore();
    Watch(1, AdNetworks::Ending::Skip);
    EXPECT_EQ(TextOf("watchVideo1"), "0/1");
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(engine.log().Contains("The ad was skipped before reaching the end."));
}

TEST_F(VideoStoreTest, WithoutEngineAdsAnAppLovinVideoPaysThePackPicked) {
    engine.ads().ForceFill(AdNetworkId::EngineAds, false);
    OpenStore();
    Click("btn.WatchVideoAd.10");
    EXPECT_EQ(Showing(), "applovin:rewarded");
    EndVideo(AdNetworks::Ending::Finish);
    EXPECT_EQ(TextOf("watchVideo10"), "1/10");
    EXPECT_EQ(Pref("WatchVideo10"), 1);
}

// The store asks EngineAds for its rewarded video by that placement, whatever its interstitial
// holds: with the video used up (and nothing loading again) AppLovin's video comes, and with only
// the interstitial used up EngineAds' video still does.
struct UsedUpCase {
    const char* name;
    const char* usedUp;  // the EngineAds placement shown before the pack is picked
    const char* shows;
};

class RewardedPlacementTest : public VideoStoreTest, public ::testing::WithParamInterface<UsedUpCase> {};

TEST_P(RewardedPlacementTest, APackAsksEngineAdsForItsVideoNotItsInterstitial) {
    OpenStore();
    EngineAdsClient& engineAds = engine.ads().engineAds();
    engine.ads().ForceFill(AdNetworkId::EngineAds, false);  // what is shown now is not loaded again
    engineAds.Show(GetParam().usedUp);
    EndVideo(AdNetworks::Ending::Skip);
    ASSERT_FALSE(engineAds.IsReady(GetParam().usedUp));
    ASSERT_NE(engineAds.IsReady(EngineAdsClient::kRewardedPlacement), engineAds.IsReady(EngineAdsClient::kDefaultPlacement));
    Click("btn.WatchVideoAd.1");
    EXPECT_EQ(Showing(), GetParam().shows);
    EXPECT_FALSE(Active("noVideoMessage"));
}

INSTANTIATE_TEST_SUITE_P(UsedUp, RewardedPlacementTest,
                         ::testing::Values(UsedUpCase{"TheVideo", EngineAdsClient::kRewardedPlacement, "applovin:rewarded"},
                                           UsedUpCase{"TheInterstitial", EngineAdsClient::kDefaultPlacement,
                                                      "engineads:rewardedVideo"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoStoreTest, APackSizeThatIsNoPackKeepsThePackPickedBefore) {
    OpenStore();
    Watch(3);
    WatchVideoStore::_instance->WatchVideoAd(7);
    EndVideo(AdNetworks::Ending::Finish);
    EXPECT_EQ(TextOf("watchVideo3"), "2/3");
}

TEST_F(VideoStoreTest, WithNoVideoAnywhereThePanelSaysSo) {
    for (AdNetworkId network : {AdNetworkId::EngineAds, AdNetworkId::AppLovin}) engine.ads().ForceFill(network, false);
    OpenStore();
    EXPECT_FALSE(Active("noVideoMessage"));
    Click("btn.WatchVideoAd.1");
    EXPECT_EQ(Showing(), "none");
    EXPECT_TRUE(Active("noVideoMessage"));
    EXPECT_EQ(TextOf("noVideoMessage"), "No video available right now. Try again later.");
    EXPECT_TRUE(engine.log().Contains("Ad Not Available"));
    Click("btn.BacktoMM");  // to the showroom
    Click("btn.BacktoMM");  // to the start screen
    Click("btn.WatchVideoStore");
    EXPECT_FALSE(Active("noVideoMessage")) << "the message belongs to the last try";
}

// Progress is read where it is kept, whether or not the store has been opened in this run, and
// a video is never lost for want of an open store.
TEST_F(VideoStoreTest, AVideoWatchedWhileTheStoreIsClosedCountsOnItsStoredProgress) {
    engine.prefs().SetInt("WatchVideo5", 3);
    StartGame();
    GameConstants::watchVideoAdCount = 5;
    Data::RewardedAdWatched();  // an AppLovin approval arriving before the store was ever opened
    EXPECT_EQ(Pref("WatchVideo5"), 4);
    Click("btn.WatchVideoStore");
    EXPECT_EQ(TextOf("watchVideo5"), "4/5");

    // After the menu is gone.
    engine.LoadScene("_GamePlay");
    Frames(2);
    EXPECT_EQ(WatchVideoStore::_instance, nullptr);
    Data::RewardedAdWatched();
    EXPECT_EQ(Pref("WatchVideo5"), 0);
    EXPECT_EQ(Coins(), 1000);
}

// The payout is armed when the store asks AppLovin for its video, so an approval pays whatever
// AppLovin sends around it, and once: here the approval comes before AppLovin has even said the
// video began, then again, then once more as the video ends.
TEST_F(VideoStoreTest, AnAppLovinApprovalPaysTheVideoTheStoreAskedForOnceHoweverOftenItComes) {
    engine.ads().ForceFill(AdNetworkId::EngineAds, false);
    OpenStore();
    Click("btn.WatchVideoAd.2");
    ASSERT_EQ(Showing(), "applovin:rewarded");
    lovin().onAppLovinEventReceived("REWARDAPPROVEDINFO|1|coins");
    EXPECT_EQ(TextOf("watchVideo2"), "1/2") << "a lone approval pays the video";
    lovin().onAppLovinEventReceived("REWARDAPPROVEDINFO|1|coins");
    EndVideo(AdNetworks::Ending::Finish);
    EXPECT_EQ(TextOf("watchVideo2"), "1/2") << "one show pays once";
    EXPECT_EQ(Coins(), 0);

    Watch(2);
    EXPECT_EQ(TextOf("watchVideo2"), "0/2");
    EXPECT_EQ(Coins(), 150);
}

// Outside the menu nothing resets the count of reloads: each failed load adds one, and the
// next load follows within a few seconds however long the network has failed. A video is then
// ready within one pause and one load of the network filling again, and the store shows it.
TEST_F(VideoStoreTest, FailedAppLovinLoadsCountEachAndAVideoIsBackSecondsAfterTheFillReturns) {
    for (AdNetworkId network : {AdNetworkId::EngineAds, AdNetworkId::AppLovin}) engine.ads().ForceFill(network, false);
    StartGame();
    AppLovinEventNotes& notes = NoteAppLovinEvents();
    engine.LoadScene("_GamePlay");
    Frames(2);
    const double loadSeconds = engine.settings().Get(AdNetworks::kLoadSeconds);
    const double mostBetweenLoads = Lovin_Vok::kMaxPauseSeconds + loadSeconds + 2 * kStep;
    for (int i = 0; i < 8; ++i) UntilNextFailure(notes);
    std::vector<AppLovinEventNotes::Note> failures = notes.Failures();
    for (std::size_t i = 1; i < failures.size(); ++i) {
        SCOPED_TRACE("failure " + std::to_string(i));
        EXPECT_EQ(failures[i].count, failures[i - 1].count + 1) << "each failure counts";
        EXPECT_LE(failures[i].at - failures[i - 1].at, mostBetweenLoads);
    }
    EXPECT_GE(failures.back().at - failures[failures.size() - 2].at, Lovin_Vok::kMaxPauseSeconds)
        << "a network that keeps failing is not asked without a pause";

    // The worst moment for the fill to return: just after a failure, with the longest pause ahead.
    engine.ads().ForceFill(AdNetworkId::AppLovin, true);
    double wait = SecondsUntilAppLovinVideo(60);
    EXPECT_LE(wait, mostBetweenLoads);
    std::cout << "[ figure   ] an AppLovin video is ready " << wait << " s after the fill returned (longest pause "
              << Lovin_Vok::kMaxPauseSeconds << " s, loads " << loadSeconds << " s)\n";

    engine.LoadScene("_MainMenu");
    Frames(2);
    CloseAnyAd();  // the menu's interstitial
    Click("btn.WatchVideoStore");
    Click("btn.WatchVideoAd.1");
    EXPECT_EQ(Showing(), "applovin:rewarded");
}

// A player who opens the store, or presses a pack when no video is ready, has AppLovin tried
// again at once, whatever pause its failed loads had reached.
struct FreshTryCase {
    const char* name;
    bool storeOpenBefore;  // the store is open while the loads fail; the press is the player's ask
};

class FreshTryTest : public VideoStoreTest, public ::testing::WithParamInterface<FreshTryCase> {};

TEST_P(FreshTryTest, APlayersAskLoadsAnAppLovinVideoWithoutWaitingOutThePause) {
    for (AdNetworkId network : {AdNetworkId::EngineAds, AdNetworkId::AppLovin}) engine.ads().ForceFill(network, false);
    StartGame();
    if (GetParam().storeOpenBefore) Click("btn.WatchVideoStore");
    AppLovinEventNotes& notes = NoteAppLovinEvents();
    for (int i = 0; i < 5; ++i) UntilNextFailure(notes);
    ASSERT_FALSE(AppLovinVideoReady());
    engine.ads().ForceFill(AdNetworkId::AppLovin, true);
    if (GetParam().storeOpenBefore) {
        Click("btn.WatchVideoAd.1");
        EXPECT_TRUE(Active("noVideoMessage"));
    } else {
        Click("btn.WatchVideoStore");
    }
    const double loadSeconds = engine.settings().Get(AdNetworks::kLoadSeconds);
    EXPECT_LE(SecondsUntilAppLovinVideo(60), loadSeconds + 2 * kStep);
    Click("btn.WatchVideoAd.1");
    EXPECT_EQ(Showing(), "applovin:rewarded");
}

INSTANTIATE_TEST_SUITE_P(Asks, FreshTryTest,
                         ::testing::Values(FreshTryCase{"OpeningTheStore", false}, FreshTryCase{"PressingAPackWithNoVideo", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A video approved while the device has no network still pays; the next video is loaded as soon
// as a network is there again, so that the store has one to offer.
TEST_F(VideoStoreTest, AVideoWatchedOfflineIsReplacedOnceTheNetworkComesBack) {
    engine.ads().ForceFill(AdNetworkId::EngineAds, false);
    OpenStore();
    Click("btn.WatchVideoAd.1");
    ASSERT_EQ(Showing(), "applovin:rewarded");
    engine.network().SetMode(Network::Mode::Offline);
    EndVideo(AdNetworks::Ending::Finish);
    EXPECT_EQ(Coins(), 50);
    Seconds(10);
    EXPECT_FALSE(AppLovinVideoReady()) << "nothing is loaded without a network";

    engine.network().SetMode(Network::Mode::Online);
    const double loadSeconds = engine.settings().Get(AdNetworks::kLoadSeconds);
    EXPECT_LE(SecondsUntilAppLovinVideo(60), Lovin_Vok::kNetworkLookSeconds + loadSeconds + 2 * kStep);
    Click("btn.WatchVideoAd.1");
    EXPECT_EQ(Showing(), "applovin:rewarded");
}

// A skipped AppLovin video is replaced as a watched one is, so the next pick still finds one.
TEST_F(VideoStoreTest, ASkippedAppLovinVideoIsReplacedForTheNextPick) {
    engine.ads().ForceFill(AdNetworkId::EngineAds, false);
    OpenStore();
    Watch(1, AdNetworks::Ending::Skip);
    EXPECT_EQ(Coins(), 0);
    Click("btn.WatchVideoAd.1");
    EXPECT_EQ(Showing(), "applovin:rewarded");
}

// A negative stored progress counts from 0, on the label as in the credit.
TEST_F(VideoStoreTest, ANegativeStoredProgressReadsFromZeroOnTheLabelAsInTheCredit) {
    engine.prefs().SetInt("WatchVideo5", -3);
    OpenStore();
    EXPECT_EQ(TextOf("watchVideo5"), "0/5");
    Watch(5);
    EXPECT_EQ(TextOf("watchVideo5"), "1/5");
    EXPECT_EQ(Pref("WatchVideo5"), 1);
}

TEST_F(VideoStoreTest, StoredProgressAtOrBeyondThePackPaysAtTheNextVideo) {
    engine.prefs().SetInt("WatchVideo2", 7);
    engine.prefs().SetInt("Total_Coins", 2147483600);
    OpenStore();
    EXPECT_EQ(TextOf("watchVideo2"), "7/2");
    Watch(2);
    EXPECT_EQ(TextOf("watchVideo2"), "0/2");
    EXPECT_EQ(Coins(), 2147483647) << "the payout saturates";
}

}  // namespace
