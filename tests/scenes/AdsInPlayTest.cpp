#include <ostream>
#include <string>

#include "GamePlayFixture.h"
#include "ads/DestroyAdsLoadPannel.h"
#include "game/GamePlayScript.h"
#include "platform/ads/AdNetworks.h"

namespace {

// The game from its splash, online, as a player's connected machine runs it: the ad kit the
// splash sets up, the menus' and the level's own ad requests.
class AdsInPlayTest : public SceneTest {
protected:
    AdsInPlayTest() : SceneTest("online") {}

    void StartGame() {
        engine.LoadScene("Splash");
        Until("_MainMenu");
    }
    // Runs frames until the scene is current, then its first frame.
    void Until(const std::string& scene) {
        for (int i = 0; i < 600 && engine.activeScene()->name() != scene; ++i) Frames(1);
        ASSERT_EQ(engine.activeScene()->name(), scene);
        Frames(1);
    }
    // The network and placement of the ad covering the screen, "none" when none does.
    std::string Showing() {
        auto ad = engine.ads().showing();
        return ad ? std::string(AdNetworks::KeyOf(ad->network)) + ":" + ad->placement : "none";
    }
    // Closes the ad on screen once it may be closed, as a player would.
    void CloseAd() {
        Seconds(3.1);
        ASSERT_TRUE(engine.ads().End(AdNetworks::Ending::Close));
        Frames(1);
    }
};

// Chartboost keeps its ads per location, and only the show operations' first frame caches the
// selection screen's "Static" and the level end's "GameLoopEnd": with Chartboost in use they
// show there, before AdMob; without it, AdMob's interstitial does.
struct ChartboostCase {
    bool cbPromotion;
    const char* atSelection;
    const char* atLevelEnd;
};

void PrintTo(const ChartboostCase& c, std::ostream* out) { *out << "CB_promotion " << (c.cbPromotion ? "on" : "off"); }

class ChartboostLocationTest : public AdsInPlayTest, public ::testing::WithParamInterface<ChartboostCase> {};

TEST_P(ChartboostLocationTest, TheSelectionAndTheLevelEndShowChartboostExactlyWhenItIsInUse) {
    const ChartboostCase& c = GetParam();
    engine.remoteConfig().Set("CB_promotion", c.cbPromotion);  // as a kept remote configuration
    StartGame();
    Click("btn.PlayLevelSelection");
    Frames(1);  // the connectivity answer
    EXPECT_EQ(Showing(), c.atSelection) << "the mode selection";
    CloseAd();

    Click("btn.FreeModeClicked");
    Until("_GamePlay");
    GamePlayScript::_instance->LevelFailed();
    for (int i = 0; i < 600 && !Active("Canvas/levelfailScreen"); ++i) Frames(1);
    ASSERT_TRUE(Active("Canvas/levelfailScreen"));
    Frames(1);  // the connectivity answer
    EXPECT_EQ(Showing(), c.atLevelEnd) << "the level-failed screen";
}

INSTANTIATE_TEST_SUITE_P(CbPromotion, ChartboostLocationTest,
                         ::testing::Values(ChartboostCase{true, "chartboost:Static", "chartboost:GameLoopEnd"},
                                           ChartboostCase{false, "admob:interstitial", "admob:interstitial"}),
                         [](const auto& info) { return info.param.cbPromotion ? "On" : "Off"; });

// The pause screen's "Loading ad..." panel: one at most, gone 0.3 s (unscaled) after the opening
// that made it, however quickly the player closes and opens the screen again.
class PauseAdPanelTest : public GamePlayTest, public ::testing::WithParamInterface<int> {
protected:
    PauseAdPanelTest() : GamePlayTest("online") {}
    int Panels() {
        int shown = 0;
        engine.ForEachNode([&](SceneNode& n) { shown += n.name() == "AdsLoadPannel" && n.activeInHierarchy(); });
        return shown;
    }
};

TEST_P(PauseAdPanelTest, PauseAndResumeThenPauseAgainShowsOnePanel) {
    const int framesBetween = GetParam();  // from the Resume to the second Pause
    Start(1);
    Click("btn.Pause");
    Click("pauseScreen/btn.Resume");
    Frames(framesBetween);
    Click("btn.Pause");
    EXPECT_EQ(Panels(), 1) << "at once";
    Frames(1);
    EXPECT_EQ(Panels(), 1);
    Seconds(DestroyAdsLoadPannel::kSeconds - 2 * kStep);
    EXPECT_EQ(Panels(), 1) << "the second opening's panel stays its 0.3 s";
    Frames(2);
    EXPECT_EQ(Panels(), 0);
}

INSTANTIATE_TEST_SUITE_P(FramesBetween, PauseAdPanelTest, ::testing::Values(0, 1, 10));

}  // namespace
