#include <string>

#include "SceneFixture.h"
#include "game/Data.h"
#include "game/GameConstants.h"
#include "menus/WatchVideoStore.h"
#include "platform/ads/AdNetworks.h"

namespace {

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
};

TEST_F(VideoStoreTest, TheTwoVideoPackPaysOnItsSecondVideoAndTheMenuShowsTheCoins) {
    OpenStore();
    Click("btn.WatchVideoAd.2");
    EXPECT_EQ(Showing(), "engineads:rewardedVideo");
    EndVideo(AdNetworks::Ending::Finish);
    EXPECT_EQ(TextOf("watchVideo2"), "1/2");
    EXPECT_EQ(Coins(), 0);
    Watch(2);
    EXPECT_EQ(TextOf("watchVideo2"), "+150 coins");  // for a moment, then the pack starts again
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

TEST_F(VideoStoreTest, StoredProgressAtOrBeyondThePackPaysAtTheNextVideo) {
    engine.prefs().SetInt("WatchVideo2", 7);
    engine.prefs().SetInt("Total_Coins", 2147483600);
    OpenStore();
    EXPECT_EQ(TextOf("watchVideo2"), "7/2");
    Watch(2);
    EXPECT_EQ(TextOf("watchVideo2"), "+150 coins");
    EXPECT_EQ(Coins(), 2147483647) << "the payout saturates";
}

// A pack that fills says what it paid on its label, the pack's own amount, for a moment of game
// time before the label counts from 0 again; a store closed meanwhile opens on the count.
struct PaidCase {
    int pack, storedBefore;
    const char* paid;
    bool closeMeanwhile;
};
class PaidLabelTest : public VideoStoreTest, public ::testing::WithParamInterface<PaidCase> {};

TEST_P(PaidLabelTest, APackThatFillsSaysWhatItPaidBeforeItCountsFromNoughtAgain) {
    const PaidCase& c = GetParam();
    engine.prefs().SetInt("WatchVideo" + std::to_string(c.pack), c.storedBefore);
    OpenStore();
    const std::string label = "watchVideo" + std::to_string(c.pack), count = "0/" + std::to_string(c.pack);
    Watch(c.pack);  // 1.2 s after the video's end
    EXPECT_EQ(TextOf(label), c.paid);
    if (c.closeMeanwhile) {
        Click("btn.BacktoMM");  // to the showroom
        Click("btn.BacktoMM");  // to the start screen
        Click("btn.WatchVideoStore");
        EXPECT_EQ(TextOf(label), count);
        return;
    }
    Seconds(WatchVideoStore::kPaidSeconds - 1.3);
    EXPECT_EQ(TextOf(label), c.paid);
    Seconds(0.2);
    EXPECT_EQ(TextOf(label), count);
}

INSTANTIATE_TEST_SUITE_P(Packs, PaidLabelTest,
                         ::testing::Values(PaidCase{1, 0, "+50 coins", false}, PaidCase{10, 9, "+5000 coins", false},
                                           PaidCase{4, 3, "+500 coins", true}));

}  // namespace
