#include <gtest/gtest.h>

#include <filesystem>

#include "app/LevelRecorder.h"
#include "game/GameConstants.h"
#include "game/PrefKeys.h"
#include "platform/Engine.h"
#include "platform/PrefsStore.h"
#include "scenes/GameHooks.h"
#include "scenes/LevelReplay.h"
#include "scenes/SceneList.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// A licence test played to its end by a recorded run: its first finish is a new best, and the
// recording of that run is kept as the level's best run beside its ghost, once the player leaves
// the level; a slower run after it keeps both as they were.
class BestRunKeptTest : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60;

    BestRunKeptTest() {
        EngineOptions o;
        o.echoLog = false;
        o.assetsDirectory = PIZZACAB_ASSETS_DIR;
        o.loadingSeconds = 0.1;
        o.dataDirectory = data.path();
        DeclareGameSettings(o.settings);
        o.settings.Set("networkReachability", std::string("offline"));
        engine.emplace(o);
        RegisterScenes(engine->scenes());
        engine->prefs().SetInt(PrefKeys::HintSeenDrivingMode, 1);
        recorder.emplace(*engine, "test", "_GamePlay", data.path().string());
        LevelReplay::KeepBestRuns();
    }
    ~BestRunKeptTest() override {
        recorder.reset();
        engine.reset();
    }

    // Test 1 from its load to the level-complete card, driven by the autopilot (set from here, as
    // a player's own driving would be, not by a script's command), then back to the menu.
    // With `dawdle`, the autopilot lets go of the wheel for that many seconds a second into the run.
    void PlayTest1(double dawdle) {
        engine->prefs().SetInt(PrefKeys::SelectedDrivingTest, 1);
        GameConstants::currentMode = 2;
        engine->LoadScene("_GamePlay");
        engine->Frame(kStep);
        SetAutopilot(*engine, true);
        if (dawdle > 0) {
            Seconds(1);
            SetAutopilot(*engine, false);
            Seconds(dawdle);
            SetAutopilot(*engine, true);
        }
        for (int frame = 0; frame < 90 * 60 && !Complete(); ++frame) engine->Frame(kStep);
        ASSERT_TRUE(Complete()) << "the autopilot did not finish the test";
        engine->LoadScene("_MainMenu");
        for (int i = 0; i < 3; ++i) engine->Frame(kStep);
    }
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s / kStep); ++i) engine->Frame(kStep);
    }
    bool Complete() {
        SceneNode* card = engine->Find("Canvas/levelcompleteScreen");
        return card && card->activeInHierarchy();
    }
    fs::path Replays() const { return data.path() / "replays"; }

    TempDir data;
    std::optional<Engine> engine;
    std::optional<LevelRecorder> recorder;
};

TEST_F(BestRunKeptTest, ANewBestKeepsItsRecordingAsTheLevelsBestRunAndASlowerRunLeavesIt) {
    PlayTest1(0);
    ASSERT_TRUE(fs::exists(Replays() / "best-test-1.pzreplay"));
    EXPECT_TRUE(fs::exists(Replays() / "best-test-1.ghost"));
    auto written = fs::last_write_time(Replays() / "best-test-1.pzreplay");
    int best = engine->prefs().GetInt("BestTimeDrivingTest1", 0);
    ASSERT_GT(best, 0);

    // A run that rolls to a stop for four seconds on its way is slower: the best stays.
    PlayTest1(4);
    EXPECT_EQ(engine->prefs().GetInt("BestTimeDrivingTest1", 0), best);
    EXPECT_EQ(fs::last_write_time(Replays() / "best-test-1.pzreplay"), written);
}

}  // namespace
