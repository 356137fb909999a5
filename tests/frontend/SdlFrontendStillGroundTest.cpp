#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "frontend/SdlFrontend.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Shape.h"
#include "support/OffscreenDrivers.h"
#include "support/PixelCount.h"

namespace {

// A grey square of ground under a standing camera, drawn in a small window of SDL's offscreen
// video driver: the frames after the first copy the ground from the still layer, and what the
// player sees must follow the ground and the quality level all the same.
class SdlFrontendStillGroundTest : public ::testing::Test {
protected:
    // The still layer is the software renderer's.
    static void SetUpTestSuite() {
        UseOffscreenDrivers();
        ::setenv("SDL_RENDER_DRIVER", "software", 1);
    }
    static void TearDownTestSuite() { ::unsetenv("SDL_RENDER_DRIVER"); }
    SdlFrontendStillGroundTest() : engine([] {
        EngineOptions o;
        o.echoLog = false;
        return o;
    }()) {
        engine.scenes().Register("square", [this](Scene& s) {
            ground = &s.root().AddChild("ground").AddComponent<Shape>(Shape::Kind::Box, Vec3{200, 0, 200}, Color{0.5f, 0.5f, 0.5f, 1},
                                                                     Shape::kGround);
            SceneNode& view = s.root().AddChild("camera");
            view.SetTag(Camera::kMainCameraTag);
            view.AddComponent<Camera>().height = 15;
        });
        engine.LoadScene("square");
    }
    void SetUp() override {
        std::string why;
        window = SdlFrontend::Open({320, 180, false, ""}, why);
        ASSERT_NE(window, nullptr) << why;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            window->PumpEvents(engine);
            engine.Frame(1.0 / 60);
            window->Draw(engine);
        }
        rgba = window->Capture(w, h);
    }
    int Magenta(int x0, int y0, int x1, int y1) const { return CountNear(rgba, w, x0, y0, x1, y1, 255, 0, 255, 4); }

    Engine engine;
    std::unique_ptr<SdlFrontend> window;
    Shape* ground = nullptr;
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
};

TEST_F(SdlFrontendStillGroundTest, TheStandingViewShowsTheGroundRepaintedAndTheQualityChanged) {
    Frames(4);  // the view stands: the ground is kept
    ASSERT_EQ(Magenta(0, 0, w, h), 0);

    ground->color = Color{1, 0, 1, 1};
    Frames(1);
    EXPECT_EQ(Magenta(0, 0, w, h), w * h) << "the repainted ground shows in the next frame";

    // A round plot 20 m across: a polygon of 12 sides below quality 5, of 24 from 5 on, which
    // covers a few hundred pixels more.
    ground->kind = Shape::Kind::Circle;
    ground->size = Vec3{20, 0, 20};
    engine.quality().SetQualityLevel(3);
    Frames(4);
    int coarse = Magenta(0, 0, w, h);
    engine.quality().SetQualityLevel(5);
    Frames(1);
    EXPECT_GT(Magenta(0, 0, w, h), coarse + 200) << "the smoother circle of quality 5 shows in the next frame";
}

}  // namespace
