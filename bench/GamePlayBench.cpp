// The game-play scene's frame against the physics under it. Run: build/bench/pizzacab_gameplay_bench
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "game/GameConstants.h"
#include "game/PrefKeys.h"
#include "platform/Engine.h"
#include "scenes/SceneList.h"

namespace {

// The city with its 35 traffic cars and the player's taxi, two seconds into free roam.
struct GamePlay {
    Engine engine;
    GamePlay() : engine(Options()) {
        RegisterScenes(engine.scenes());
        engine.prefs().SetInt(PrefKeys::HintSeenFreeMode, 1);  // the first-time hint would stop the game
        GameConstants::currentMode = 1;
        engine.LoadScene("_GamePlay");
        for (int i = 0; i < 100; ++i) engine.Frame(0.02);
    }
    static EngineOptions Options() {
        EngineOptions o;
        o.echoLog = false;
        o.assetsDirectory = PIZZACAB_ASSETS_DIR;
        DeclareGameSettings(o.settings);
        return o;
    }
};

// One frame of 0.02 s: exactly one physics step, plus everything else the game does.
void BM_GamePlayFrame(benchmark::State& state) {
    GamePlay game;
    for (auto _ : state) game.engine.Frame(0.02);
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

}  // namespace

BENCHMARK_MAIN();
