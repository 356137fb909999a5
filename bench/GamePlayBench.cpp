// The game-play scene's frame against the physics under it, and the traffic's cost per car.
// Run: build/bench/pizzacab_gameplay_bench
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <string>

#include "GameOptions.h"
#include "game/GameConstants.h"
#include "game/PrefKeys.h"
#include "platform/Engine.h"
#include "scenes/CityBuilder.h"
#include "scenes/CityPlan.h"
#include "scenes/SceneList.h"

namespace {

// Frames of 0.02 s, each holding one physics step, timed on the wall clock beside Box2D's own
// figure for its world step inside them: the counters `frame_us`, `box2d_us` and their ratio
// `frame_per_box2d` (how many times the step the whole frame costs).
void TimeFrames(benchmark::State& state, Engine& engine) {
    double frameSeconds = 0, box2dSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        engine.Frame(0.02);
        frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        box2dSeconds += engine.physics().lastWorldStepSeconds();
    }
    state.counters["frame_us"] = benchmark::Counter(frameSeconds * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["box2d_us"] = benchmark::Counter(box2dSeconds * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["frame_per_box2d"] = box2dSeconds > 0 ? frameSeconds / box2dSeconds : 0;
}

// The city with its 35 traffic cars and the player's taxi, two seconds into free roam.
struct GamePlay {
    Engine engine;
    GamePlay() : engine(QuietGameOptions()) {
        RegisterScenes(engine.scenes());
        engine.prefs().SetInt(PrefKeys::HintSeenFreeMode, 1);  // the first-time hint would stop the game
        GameConstants::currentMode = 1;
        engine.LoadScene("_GamePlay");
        for (int i = 0; i < 100; ++i) engine.Frame(0.02);
    }
};

// One frame of 0.02 s: exactly one physics step, plus everything else the game does.
void BM_GamePlayFrame(benchmark::State& state) {
    GamePlay game;
    TimeFrames(state, game.engine);
}
BENCHMARK(BM_GamePlayFrame)->Unit(benchmark::kMicrosecond);

// The engine's physics step in the same scene: teleports in, the Box2D step, poses out, and the
// comparison of the step's overlaps with the last one's that yields its events.
void BM_PhysicsStep(benchmark::State& state) {
    GamePlay game;
    for (auto _ : state) game.engine.physics().Step(0.02);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// The same Box2D world stepped alone, as the frame above steps it.
void BM_PhysicsStepAlone(benchmark::State& state) {
    GamePlay game;
    b2World& world = game.engine.physics().world();
    for (auto _ : state) world.Step(0.02f, 8, 3);
}
BENCHMARK(BM_PhysicsStepAlone)->Unit(benchmark::kMicrosecond);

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
    TimeFrames(state, engine);
    state.counters["per_car"] = benchmark::Counter(cars, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TrafficFrame)->Arg(30)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
