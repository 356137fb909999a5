// What recording a level costs a frame, and how fast a replay plays.
// Run: build/bench/pizzacab_replay_bench
#include <benchmark/benchmark.h>

#include <optional>

#include "GameOptions.h"
#include "app/LevelRecorder.h"
#include "game/GameConstants.h"
#include "game/PrefKeys.h"
#include "platform/Engine.h"
#include "platform/ReplayFile.h"
#include "scenes/SceneList.h"

namespace {

// The recorder's own work for one frame: the step and the frame's input into the stream. A
// script's frame repeats the step; a window's has a new one, measured in nanoseconds; a busy one
// carries a key and a tap as well.
void BM_RecordFrame(benchmark::State& state) {
    ReplayFrameStream stream;
    std::vector<Input::Fed> fed;
    if (state.range(0) == 2) fed = {{.kind = Input::Fed::Kind::KeyDown, .name = "Up"}, {.kind = Input::Fed::Kind::KeyTap, .name = "Return"}};
    // A window's steps wander by a few hundred microseconds round 1/60 s.
    std::uint64_t frame = 0;
    for (auto _ : state) {
        double step = state.range(0) == 0 ? 1.0 / 60 : static_cast<double>(16'666'667 + (++frame % 7) * 113'000) / 1e9;
        stream.Add(step, fed);
    }
    state.counters["bytes_per_frame"] = static_cast<double>(stream.bytes().size()) / static_cast<double>(stream.count());
}
BENCHMARK(BM_RecordFrame)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"script0_window1_busy2"});

// The game-play scene's frame, two seconds into free roam, with and without a recorder (its
// stream, its log digest and the engine's frame events): the difference is recording's cost.
void BM_GamePlayFrame(benchmark::State& state) {
    Engine engine(QuietGameOptions());
    RegisterScenes(engine.scenes());
    std::optional<LevelRecorder> recorder;
    if (state.range(0)) recorder.emplace(engine, "bench", "_GamePlay", std::nullopt);
    engine.prefs().SetInt(PrefKeys::HintSeenFreeMode, 1);  // the first-time hint would stop the game
    GameConstants::currentMode = 1;
    engine.LoadScene("_GamePlay");
    for (int i = 0; i < 120; ++i) engine.Frame(1.0 / 60);
    for (auto _ : state) engine.Frame(1.0 / 60);
}
BENCHMARK(BM_GamePlayFrame)->Arg(0)->Arg(1)->ArgNames({"recording"});

}  // namespace

BENCHMARK_MAIN();
