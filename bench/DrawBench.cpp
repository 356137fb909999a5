// Drawing one frame of the game-play scene at 1280 x 720. Needs a display:
//   xvfb-run -a -s '-screen 0 1280x720x24' env SDL_RENDER_DRIVER=opengl build/bench/pizzacab_draw_bench
//   xvfb-run -a -s '-screen 0 1280x720x24' env SDL_RENDER_DRIVER=software build/bench/pizzacab_draw_bench
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "frontend/SdlFrontend.h"
#include "game/GameConstants.h"
#include "game/PrefKeys.h"
#include "platform/Engine.h"
#include "scenes/SceneList.h"

namespace {

void BM_DrawGamePlayFrame(benchmark::State& state) {
    EngineOptions o;
    o.echoLog = false;
    o.assetsDirectory = PIZZACAB_ASSETS_DIR;
    DeclareGameSettings(o.settings);
    Engine engine(std::move(o));
    RegisterScenes(engine.scenes());
    std::string why;
    auto window = SdlFrontend::Open({1280, 720, false, true, ""}, why);
    if (!window) {
        state.SkipWithError(why.c_str());
        return;
    }
    engine.prefs().SetInt(PrefKeys::HintSeenFreeMode, 1);  // the game runs, not the first-time hint
    GameConstants::currentMode = 1;
    engine.LoadScene("_GamePlay");
    for (int i = 0; i < 120; ++i) engine.Frame(1.0 / 60);
    engine.quality().SetQualityLevel(static_cast<int>(state.range(0)));
    SDL_RendererInfo info;
    SDL_GetRendererInfo(window->renderer(), &info);
    state.SetLabel(info.name);
    for (auto _ : state) {
        window->Draw(engine);
        SDL_RenderFlush(window->renderer());
        // Reading one pixel waits until the frame is really drawn (GL queues its work).
        unsigned char pixel[4];
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(window->renderer(), &one, SDL_PIXELFORMAT_ABGR8888, pixel, 4);
    }
}
BENCHMARK(BM_DrawGamePlayFrame)->Arg(3)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
