// Drawing one frame of the game-play scene at 1280 x 720. Needs a display:
//   xvfb-run -a -s '-screen 0 1280x720x24' env SDL_RENDER_DRIVER=opengl build/bench/pizzacab_draw_bench
//   xvfb-run -a -s '-screen 0 1280x720x24' env SDL_RENDER_DRIVER=software build/bench/pizzacab_draw_bench
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "frontend/SdlFrontend.h"
#include "game/GameConstants.h"
#include "game/PrefKeys.h"
#include "platform/Camera.h"
#include "platform/Effects.h"
#include "platform/Engine.h"
#include "scenes/SceneList.h"
#include "world/CameraZoom.h"

namespace {

// The view as wide as it gets (the car at top speed) over a road full of tyre marks and smoke:
// the most a game-play frame draws.
void Widen(Engine& engine) {
    Camera* camera = Camera::main(engine);
    Effects* effects = engine.drawLists().effects().empty() ? nullptr : engine.drawLists().effects().front();
    if (!camera || !effects) return;
    camera->height = CameraZoom::kTopSpeedHeight;
    camera->lookAhead = CameraZoom::kLookAheadShare * 1.8f * camera->height;
    Vec3 at = camera->node().position();
    for (std::size_t i = 0; i < Effects::kMaxMarks; ++i) {
        Vec3 from = at + Vec3{static_cast<float>(i % 20) - 10, 0, static_cast<float>(i / 20) * 0.4f};
        effects->AddMark(from, from + Vec3{0.3f, 0, 0.3f});
    }
    for (std::size_t i = 0; i < Effects::kMaxPuffs; ++i) effects->AddPuff(at + Vec3{static_cast<float>(i % 8), 0, static_cast<float>(i / 8)}, 0.5f);
}

// How the view changes between the frames drawn: not at all (a car standing, or the benchmark's
// widest view held), or turning by a quarter of a degree a frame, as it does with a car driving
// round a bend, so that nothing of the frame before can be kept; driving adds the way a car at
// top speed covers (half a metre a frame), and zooming speeds up to the top and brakes to a stop
// every four seconds, the camera pulled back and let in as CameraZoom does, always moving on.
enum class Motion { Standing, Turning, Driving, Zooming };

constexpr float kTopSpeed = 30;  // metres a second, about the taxi's
constexpr float kFrame = 1.0f / 60;

// The camera's height and look-ahead at frame n of a run that speeds up for two seconds and
// brakes for two, lagging the speed as CameraZoom does; and the way covered, metres a frame.
void Zoom(Camera& camera, int n, float& speed, float& lagged) {
    float target = (n / 120) % 2 == 0 ? kTopSpeed : 0;
    speed += std::clamp(target - speed, -kTopSpeed * kFrame, kTopSpeed * kFrame);  // a second to the top, and to a stop
    lagged += (speed - lagged) * (1 - std::exp(-kFrame / 0.6f));
    float pace = lagged / kTopSpeed;
    float height = CameraZoom::kRestHeight + (CameraZoom::kTopSpeedHeight - CameraZoom::kRestHeight) * pace;
    camera.height += (height - camera.height) * (1 - std::exp(-kFrame / 0.5f));
    camera.lookAhead = CameraZoom::kLookAheadShare * 1.8f * camera.height * pace;
}

void DrawGamePlayFrame(benchmark::State& state, bool wide, Motion motion = Motion::Standing) {
    EngineOptions o;
    o.echoLog = false;
    o.assetsDirectory = PIZZACAB_ASSETS_DIR;
    DeclareGameSettings(o.settings);
    Engine engine(std::move(o));
    RegisterScenes(engine.scenes());
    std::string why;
    auto window = SdlFrontend::Open({1280, 720, false, ""}, why);
    if (!window) {
        state.SkipWithError(why.c_str());
        return;
    }
    engine.prefs().SetInt(PrefKeys::HintSeenFreeMode, 1);  // the game runs, not the first-time hint
    GameConstants::currentMode = 1;
    engine.LoadScene("_GamePlay");
    for (int i = 0; i < 120; ++i) engine.Frame(1.0 / 60);
    engine.quality().SetQualityLevel(static_cast<int>(state.range(0)));
    if (wide) Widen(engine);
    SDL_RendererInfo info;
    SDL_GetRendererInfo(window->renderer(), &info);
    state.SetLabel(info.name);
    Camera* camera = Camera::main(engine);
    Vec3 angles = camera ? camera->node().eulerAngles() : Vec3{};
    // Driving and zooming go to and fro along a straight stretch of 200 m, turning slowly.
    Vec3 start = camera ? camera->node().position() : Vec3{};
    float speed = 0, lagged = 0, covered = 0;
    int n = 0;
    if (motion == Motion::Zooming && camera) camera->height = CameraZoom::kRestHeight;
    for (auto _ : state) {
        if (motion != Motion::Standing && camera) {
            angles.y += 0.25f;
            camera->node().SetRotation(Quat::Euler(angles));
        }
        if ((motion == Motion::Driving || motion == Motion::Zooming) && camera) {
            if (motion == Motion::Zooming) Zoom(*camera, n, speed, lagged);
            covered += (motion == Motion::Driving ? kTopSpeed : speed) * kFrame;
            float along = std::fmod(covered, 400.0f);
            along = along < 200 ? along : 400 - along;
            camera->node().SetPosition(start + Vec3{along, 0, along * 0.3f});
        }
        ++n;
        window->Draw(engine);
        SDL_RenderFlush(window->renderer());
        // Reading one pixel waits until the frame is really drawn (GL queues its work).
        unsigned char pixel[4];
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(window->renderer(), &one, SDL_PIXELFORMAT_ABGR8888, pixel, 4);
    }
}
void BM_DrawGamePlayFrame(benchmark::State& state) { DrawGamePlayFrame(state, false); }
void BM_DrawGamePlayFrameAtTopSpeed(benchmark::State& state) { DrawGamePlayFrame(state, true); }
void BM_DrawGamePlayFrameTurningAtTopSpeed(benchmark::State& state) { DrawGamePlayFrame(state, true, Motion::Turning); }
BENCHMARK(BM_DrawGamePlayFrame)->Arg(3)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawGamePlayFrameAtTopSpeed)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);
void BM_DrawGamePlayFrameDrivingAtTopSpeed(benchmark::State& state) { DrawGamePlayFrame(state, true, Motion::Driving); }
void BM_DrawGamePlayFrameZooming(benchmark::State& state) { DrawGamePlayFrame(state, true, Motion::Zooming); }
BENCHMARK(BM_DrawGamePlayFrameTurningAtTopSpeed)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawGamePlayFrameDrivingAtTopSpeed)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawGamePlayFrameZooming)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
