// The game-play scene's frame against the physics floor under it, and the traffic's cost per car.
// Run: build/bench/pizzacab_gameplay_bench
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <string>

#include "GameOptions.h"
#include "PhysicsFloor.h"
#include "game/GameConstants.h"
#include "game/PrefKeys.h"
#include "platform/Engine.h"
#include "scenes/CityBuilder.h"
#include "scenes/CityPlan.h"
#include "scenes/GameHooks.h"
#include "scenes/SceneList.h"

namespace {

// Box2D's profiling clock is off (src/platform/physics/Box2DTimer.cpp) only while libbox2d's
// calls reach the platform's definitions; with it on, every figure here would carry its cost.
bool ClockIsOff(benchmark::State& state, b2World& world) {
    if (world.GetProfile().step == 0) return true;
    state.SkipWithError("Box2D timed its step: its profiling clock is on (is libbox2d loaded before the platform?)");
    return false;
}

// Frames of 0.02 s, each holding one physics step, timed on the wall clock; as they play, the
// motions of the scene's bodies are recorded, and afterwards played back in a bare Box2D world
// with the same bodies and shapes (PhysicsFloor). The counters: `floor_us`, a step of that bare
// world, and `frame_per_floor`, how many times its floor the whole frame costs; both from the
// same frames of the same run.
void TimeFramesAgainstFloor(benchmark::State& state, Engine& engine) {
    b2World& world = engine.physics().world();
    PhysicsFloor floor(world, 0.02f);
    double frameSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        engine.Frame(0.02);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        frameSeconds += seconds;
        floor.Record(world);  // outside the frame's time
    }
    if (!ClockIsOff(state, world)) return;
    floor.Rewind();
    auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < floor.recordedSteps(); ++i) floor.Play(i);
    double floorSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    auto steps = static_cast<double>(floor.recordedSteps());
    state.counters["floor_us"] = floorSeconds * 1e6 / steps;
    state.counters["frame_per_floor"] = floorSeconds > 0 ? frameSeconds / floorSeconds : 0;
    state.counters["floor_corrections"] = floor.corrections();
}

// The city with its 35 traffic cars and the player's taxi, two seconds into free roam, the
// autopilot at the wheel (a taxi that stood still would leave the city's contacts out).
struct GamePlay {
    Engine engine;
    GamePlay() : engine(QuietGameOptions()) {
        RegisterScenes(engine.scenes());
        engine.prefs().SetInt(PrefKeys::HintSeenFreeMode, 1);  // the first-time hint would stop the game
        GameConstants::currentMode = 1;
        engine.LoadScene("_GamePlay");
        SetAutopilot(engine, true);
        for (int i = 0; i < 100; ++i) engine.Frame(0.02);
    }
};

// Every repetition plays the same two minutes of free roam from the same start, so that the
// frame and its floor measure the same play.
constexpr int kGamePlayFrames = 6000;

// One frame of 0.02 s: exactly one physics step, plus everything else the game does; against the
// floor of the same two minutes' physics.
void BM_GamePlayFrame(benchmark::State& state) {
    GamePlay game;
    TimeFramesAgainstFloor(state, game.engine);
}
BENCHMARK(BM_GamePlayFrame)->Iterations(kGamePlayFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The engine's physics step in the same scene: teleports in, the Box2D step, poses out, and the
// comparison of the step's overlaps with the last one's that yields its events.
void BM_PhysicsStep(benchmark::State& state) {
    GamePlay game;
    for (auto _ : state) game.engine.physics().Step(0.02);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// The physics floor on its own: the bare world of the city's bodies and shapes, moved as the
// two minutes of BM_GamePlayFrame moved them (recorded before timing starts), a step an
// iteration.
void BM_PhysicsFloor(benchmark::State& state) {
    GamePlay game;
    b2World& world = game.engine.physics().world();
    PhysicsFloor floor(world, 0.02f);
    for (int i = 0; i < kGamePlayFrames; ++i) {
        game.engine.Frame(0.02);
        floor.Record(world);
    }
    floor.Rewind();
    std::size_t step = 0;
    for (auto _ : state) floor.Play(step++);
    if (!ClockIsOff(state, floor.world())) return;
    state.counters["floor_corrections"] = floor.corrections();
}
BENCHMARK(BM_PhysicsFloor)->Iterations(kGamePlayFrames)->Unit(benchmark::kMicrosecond);

// A town of 20 x 20 blocks, each ringed by its own clockwise loop of traffic, with `cars` cars
// shared out evenly among the loops: every route stays in town, and no street is so full that
// its junctions lock.
CityPlan TrafficTown(int cars) {
    constexpr int kBlocks = 20;
    CityPlan plan;
    plan.columns = plan.rows = kBlocks;
    plan.map.assign(kBlocks, std::string(kBlocks, 'B'));
    int loops = kBlocks * kBlocks;
    for (int i = 0; i < loops; ++i) {
        int share = (i + 1) * cars / loops - i * cars / loops;
        if (share > 0) plan.routes.push_back({i % kBlocks, i / kBlocks, i % kBlocks, i / kBlocks, false, share});
    }
    return plan;
}

// The traffic of TrafficTown alone, ten seconds after it set off; `per_car` is the frame's cost
// divided by the number of cars.
void BM_TrafficFrame(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    Engine engine(QuietGameOptions());
    engine.scenes().Register("TrafficTown", [cars](Scene& scene) {
        SceneNode& root = scene.root();
        BuildCity(root, TrafficTown(cars), root.AddChild("map"), root.AddChild("traffic"), root.AddChild("waypointSystem"));
    });
    engine.LoadScene("TrafficTown");
    for (int i = 0; i < 500; ++i) engine.Frame(0.02);
    TimeFramesAgainstFloor(state, engine);
    state.counters["per_car"] = benchmark::Counter(cars, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TrafficFrame)->Arg(30)->Arg(100)->Arg(300)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
