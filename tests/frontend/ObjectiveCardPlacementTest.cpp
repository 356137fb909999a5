#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "frontend/SdlFrontend.h"
#include "frontend/TargetArrow.h"
#include "frontend/WorldPainter.h"
#include "frontend/detail/Draw.h"
#include "game/GameConstants.h"
#include "game/PrefKeys.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/VehicleController.h"
#include "platform/ui/UiRect.h"
#include "scenes/SceneList.h"
#include "scenes/TaxiFleet.h"
#include "support/OffscreenDrivers.h"

namespace {

struct Box {
    float x0, y0, x1, y1;  // window pixels
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    // How far a point lies outside the box (0 inside it).
    float DistanceTo(float x, float y) const {
        float dx = std::max({x0 - x, 0.0f, x - x1}), dy = std::max({y0 - y, 0.0f, y - y1});
        return std::hypot(dx, dy);
    }
};

// The beginner's test opens with its objective card, which types out for some seconds and then
// waits for OK, while the taxi can drive on (a keyboard driver whose on-screen controls have
// gone): flooring it from a standstill, with a nudge of the wheel, the taxi never goes under the
// card, nor does the arrow toward the goal that circles it, at any window size a player meets. The taxi is where the frontend draws it (its footprint
// through the main camera's view), the card where the frontend lays the canvas out (scaled to
// fit, letterboxed).
TEST(ObjectiveCardPlacementTest, TheCardNeverCoversTheTaxiNorTheArrowWhileTheTaxiDrives) {
    UseOffscreenDrivers();
    struct Size {
        int w, h;
    };
    for (Size size : {Size{800, 600}, Size{1280, 720}, Size{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        EngineOptions options;
        options.echoLog = false;
        options.assetsDirectory = PIZZACAB_ASSETS_DIR;
        DeclareGameSettings(options.settings);
        options.settings.Set("networkReachability", std::string("offline"));
        Engine engine(options);
        RegisterScenes(engine.scenes());
        engine.prefs().SetInt(PrefKeys::HintSeenDrivingMode, 1);
        engine.prefs().SetInt(PrefKeys::SelectedDrivingTest, 1);
        std::string why;
        std::unique_ptr<SdlFrontend> window = SdlFrontend::Open({size.w, size.h, false, ""}, why);
        ASSERT_NE(window, nullptr) << why;
        GameConstants::currentMode = 2;
        engine.LoadScene("_GamePlay");
        auto frame = [&] {
            window->PumpEvents(engine);
            engine.Frame(1.0 / 60);
        };
        SceneNode* screen = engine.Find("Canvas/objectiveScreen");
        ASSERT_NE(screen, nullptr);
        for (int i = 0; i < 600 && !screen->activeInHierarchy(); ++i) frame();
        ASSERT_TRUE(screen->activeInHierarchy());
        const SceneNode& card = screen->child(0);

        float scale = std::min(size.w / 1280.0f, size.h / 720.0f);
        float ox = (size.w - 1280 * scale) / 2, oy = (size.h - 720 * scale) / 2;
        const float ring = (TargetArrow::kRing + 10) * scale;  // the arrow's tip and its rim
        VehicleController* car = engine.FindWithTag("Player")->GetComponent<VehicleController>();
        ASSERT_NE(car, nullptr);
        float lowest = 0, highest = 1e9f;
        int checked = 0;
        bool settled = false;
        // 6 s at full throttle, the wheel turned left for 0.1 s at 1.7 s (a longer turn meets a
        // cone, whose failed level would cover the card).
        for (int i = 0; i < 360; ++i) {
            car->autopilot = VehicleController::Commands{.throttle = 1, .steer = i >= 100 && i < 106 ? -1.0f : 0.0f};
            frame();
            if (!screen->activeInHierarchy() || engine.Find("Canvas/levelfailScreen")->activeInHierarchy()) break;
            SceneNode* taxi = engine.FindWithTag("Player");
            Camera* camera = Camera::main(engine);
            ASSERT_TRUE(taxi && camera);
            draw::View view = WorldPainter::ViewOf(*camera, {0, 0, static_cast<float>(size.w), static_cast<float>(size.h)});
            Box car{1e9f, 1e9f, -1e9f, -1e9f};
            for (float sx : {-0.5f, 0.5f}) {
                for (float sz : {-0.5f, 0.5f}) {
                    SDL_FPoint p = view.ToScreen(taxi->position() + taxi->rotation() * Vec3{sx * kTaxiBody.x, 0, sz * kTaxiBody.z});
                    car = {std::min(car.x0, p.x), std::min(car.y0, p.y), std::max(car.x1, p.x), std::max(car.y1, p.y)};
                }
            }
            // As a level starts the camera glides in from the city's corner to the taxi, for about
            // half a second in which the whole view slides; from then on the view follows the car.
            if (!settled && Vec3::Distance(camera->node().position(), taxi->position()) > 1) continue;
            settled = true;
            CanvasRect r = UiRect::RectOf(card);
            Box shown{ox + r.min.x * scale, oy + r.min.y * scale, ox + (r.min.x + r.size.x) * scale, oy + (r.min.y + r.size.y) * scale};
            SDL_FPoint centre = view.ToScreen(taxi->position());
            ASSERT_FALSE(shown.Overlaps(car)) << "frame " << i << ": the taxi at " << car.x0 << "," << car.y0 << " under the card";
            ASSERT_GT(shown.DistanceTo(centre.x, centre.y), ring) << "frame " << i << ": the arrow's ring under the card, the taxi at " << centre.x << "," << centre.y;
            lowest = std::max(lowest, (centre.y - oy) / scale);
            highest = std::min(highest, (centre.y - oy) / scale);
            ++checked;
        }
        // The run covered both ends of the camera: the taxi standing in the middle and the taxi
        // at speed, low in the view under the look-ahead.
        EXPECT_GT(checked, 300);
        EXPECT_LT(highest, 400);
        EXPECT_GT(lowest, 480);
        window.reset();
    }
}

}  // namespace
