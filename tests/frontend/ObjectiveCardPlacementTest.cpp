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

void PushKey(SDL_Keycode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
    SDL_PushEvent(&e);
}

// The beginner's test opens with its objective card, which types out for some seconds while the
// game runs: a player who drives off at once, straight ahead and then turning, never loses the
// taxi under the card, nor the arrow toward the goal that circles it, at any window size a player
// meets. The taxi is where the frontend draws it (its footprint through the main camera's view),
// the card where the frontend lays the canvas out (scaled to fit, letterboxed).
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
        const SceneNode& ok = *engine.Find("Canvas/objectiveScreen/objectivePanel/btn.OK_ButtonPressed");

        float scale = std::min(size.w / 1280.0f, size.h / 720.0f);
        float ox = (size.w - 1280 * scale) / 2, oy = (size.h - 720 * scale) / 2;
        const float ring = (TargetArrow::kRing + 10) * scale;  // the arrow's tip and its rim
        PushKey(SDLK_UP, true);
        float lowest = 0, highest = 1e9f;
        int checked = 0;
        bool settled = false;
        // Up all the way, with a nudge to the left at 1.7 s while the card still types (a longer
        // turn meets a cone), and on for 3 s after OK has shown.
        for (int i = 0, okSince = -1; i < 900 && (okSince < 0 || i - okSince < 180); ++i) {
            if (i == 100) PushKey(SDLK_LEFT, true);
            if (i == 106) PushKey(SDLK_LEFT, false);
            frame();
            if (ok.activeInHierarchy() && okSince < 0) okSince = i;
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
        PushKey(SDLK_UP, false);
        // The run covered the card's whole time and both ends of the camera: the taxi standing
        // in the middle and the taxi at speed, low in the view under the look-ahead.
        EXPECT_GT(checked, 240);
        EXPECT_LT(highest, 400);
        EXPECT_GT(lowest, 480);
        window.reset();
    }
}

}  // namespace
