#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>

#include "frontend/SdlFrontend.h"
#include "frontend/TargetArrow.h"
#include "frontend/detail/Draw.h"
#include "platform/Engine.h"
#include "platform/MapMarker.h"
#include "support/OffscreenDrivers.h"

namespace {

// The arrow toward a target off screen, drawn alone for targets all round the taxi: it must
// show, and never where the HUD stands (the pause button, the coin and XP panels, both places of
// the map, the driving buttons), whichever way it points.
TEST(TargetArrowTest, PointsAllRoundTheTaxiAndNeverUnderTheHud) {
    UseOffscreenDrivers();
    EngineOptions options;
    options.echoLog = false;
    Engine engine(options);
    SceneNode* player = nullptr;
    SceneNode* target = nullptr;
    engine.scenes().Register("arrow", [&](Scene& s) {
        player = &s.root().AddChild("taxi");
        player->AddComponent<MapMarker>(MapMarker::Kind::Player, Vec3{2, 0, 4});
        target = &s.root().AddChild("goal");
        target->AddComponent<MapMarker>(MapMarker::Kind::Goal, Vec3{});
    });
    engine.LoadScene("arrow");
    std::string why;
    std::unique_ptr<SdlFrontend> window = SdlFrontend::Open({1280, 720, false, ""}, why);
    ASSERT_NE(window, nullptr) << why;
    SDL_Renderer* renderer = window->renderer();
    // The driving view at 30 pixels a metre, north up, centred on the taxi.
    draw::View view{640, 360, 30, 0, 1, Vec3{}};
    struct Box {
        int x0, y0, x1, y1;
    };
    const Box hud[] = {{1185, 15, 1265, 95},   {20, 15, 250, 75},    {20, 85, 250, 145},   {990, 105, 1240, 355},
                       {20, 195, 270, 445},    {30, 560, 160, 690},  {180, 560, 310, 690}, {970, 560, 1100, 690},
                       {1120, 560, 1250, 690}};
    TargetArrow arrow;
    for (int k = 0; k < 24; ++k) {
        SCOPED_TRACE(k);
        float a = 6.2831853f * static_cast<float>(k) / 24;
        target->SetPosition({std::sin(a) * 100, 0, std::cos(a) * 100});  // 100 m away: off screen
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        arrow.Draw(renderer, engine, view, 1280, 720);
        int w = 0, h = 0;
        std::vector<unsigned char> rgba = window->Capture(w, h);
        auto lit = [&](int x, int y) { return rgba[static_cast<std::size_t>((y * w + x) * 4)] > 200; };
        int shown = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) shown += lit(x, y);
        }
        EXPECT_GT(shown, 300);
        for (const Box& b : hud) {
            int under = 0;
            for (int y = b.y0; y < b.y1; ++y) {
                for (int x = b.x0; x < b.x1; ++x) under += lit(x, y);
            }
            EXPECT_EQ(under, 0) << "under the HUD at " << b.x0 << "," << b.y0;
        }
    }
}

}  // namespace
