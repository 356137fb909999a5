// What the ghost of a best run costs a frame: its pose read off the track and set on its node
// (BM_GhostPlace), and a whole frame of a licence test driven by the autopilot with the ghost
// beside it and without (BM_TestFrame/1 and /0; their difference is the ghost's share, the
// recording of the run's poses included in both).
// Run: build/bench/pizzacab_ghost_bench
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "GameOptions.h"
#include "game/GameConstants.h"
#include "game/GhostTrack.h"
#include "game/LevelRun.h"
#include "game/PrefKeys.h"
#include "platform/Engine.h"
#include "platform/Quat.h"
#include "platform/ui/Button.h"
#include "scenes/GameHooks.h"
#include "scenes/SceneList.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// Two minutes of a course that winds: a pose every 0.1 s.
GhostTrack Winding() {
    GhostTrack track;
    for (int i = 0; i < 1200; ++i) {
        float t = static_cast<float>(i) * 0.1f;
        track.Add({.x = 40 * std::sin(t * 0.2f), .z = t * 15, .yaw = std::fmod(t * 11, 360.0f)});
    }
    return track;
}

void BM_GhostPlace(benchmark::State& state) {
    Engine engine(QuietGameOptions());
    SceneNode& root = engine.persistentScene().root();
    SceneNode& ghost = root.AddChild("ghost");
    GhostTrack track = Winding();
    double seconds = 0;
    for (auto _ : state) {
        seconds += kFrame;
        if (seconds > 120) seconds = 0;
        GhostTrack::Pose pose = track.At(seconds);
        ghost.SetPositionAndRotation({pose.x, 0, pose.z}, Quat::Euler({0, pose.yaw, 0}));
        benchmark::DoNotOptimize(ghost.position());
    }
}
BENCHMARK(BM_GhostPlace)->Unit(benchmark::kNanosecond);

// Test 1 from its start, driven by the autopilot; it starts again whenever it is over.
struct TestLevel {
    Engine engine;
    explicit TestLevel(bool ghost) : engine(QuietGameOptions()) {
        RegisterScenes(engine.scenes());
        engine.prefs().SetInt(PrefKeys::HintSeenDrivingMode, 1);
        engine.prefs().SetInt(PrefKeys::SelectedDrivingTest, 1);
        engine.prefs().SetInt(PrefKeys::Ghost, ghost ? 1 : 0);
        // The ghost of an earlier run of the course, as the first finish keeps it.
        Start();
        while (!Done()) engine.Frame(kFrame);
        Start();
    }
    void Start() {
        GameConstants::currentMode = 2;
        engine.LoadScene("_GamePlay");
        engine.Frame(kFrame);
        if (SceneNode* ok = engine.Find("Canvas/objectiveScreen/objectivePanel/btn.OK_ButtonPressed")) ok->GetComponent<Button>()->Click();
        SetAutopilot(engine, true);
    }
    bool Done() {
        SceneNode* done = engine.Find("Canvas/levelcompleteScreen");
        SceneNode* failed = engine.Find("Canvas/levelfailScreen");
        return (done && done->activeInHierarchy()) || (failed && failed->activeInHierarchy());
    }
};

void BM_TestFrame(benchmark::State& state) {
    TestLevel level(state.range(0) != 0);
    for (auto _ : state) {
        level.engine.Frame(kFrame);
        if (level.Done()) {
            state.PauseTiming();
            level.Start();
            state.ResumeTiming();
        }
    }
    SceneNode* ghost = level.engine.Find("ghost");
    state.counters["ghost_shown"] = ghost && ghost->activeInHierarchy() ? 1 : 0;
}
BENCHMARK(BM_TestFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
