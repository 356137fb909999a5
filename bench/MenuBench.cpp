// The menu scene: building it and a frame of it, and the builds of the game-play city and the
// big example scene. Run:
// build/bench/pizzacab_menu_bench
#include <benchmark/benchmark.h>

#include "GameOptions.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "scenes/SceneList.h"

namespace {

// Building a scene and running its first frame (every Awake, OnEnable and Start).
void BM_LoadScene(benchmark::State& state, const char* name) {
    Engine engine(QuietGameOptions());
    RegisterScenes(engine.scenes());
    for (auto _ : state) {
        engine.LoadScene(name);
        engine.Frame(1.0 / 60);
    }
}
BENCHMARK_CAPTURE(BM_LoadScene, MainMenu, "_MainMenu")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadScene, GamePlay, "_GamePlay")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadScene, BigScene, "BigScene")->Unit(benchmark::kMillisecond);

// A frame of the menu with the showroom open: the turntables and the gliding camera.
void BM_ShowroomFrame(benchmark::State& state) {
    Engine engine(QuietGameOptions());
    RegisterScenes(engine.scenes());
    engine.LoadScene("_MainMenu");
    engine.Frame(1.0 / 60);
    engine.Find("Canvas/_MMobject/btn.CarSelection")->GetComponent<Button>()->Click();
    for (auto _ : state) engine.Frame(1.0 / 60);
}
BENCHMARK(BM_ShowroomFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
