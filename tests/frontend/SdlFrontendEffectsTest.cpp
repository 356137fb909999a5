#include <gtest/gtest.h>

#include <cstdlib>

#include "frontend/SdlFrontend.h"
#include "platform/Camera.h"
#include "platform/Effects.h"
#include "platform/Engine.h"
#include "platform/Shape.h"
#include "support/OffscreenDrivers.h"
#include "support/PixelCount.h"

namespace {

// A yellow car on grey ground under a camera 15 m up (26.7 px a metre at 720 lines), with the
// effects the cars leave, drawn in a window of SDL's offscreen video driver.
class SdlFrontendEffectsTest : public ::testing::Test {
protected:
    static constexpr float kPixelsPerMetre = 720 / (15 * 1.8f);

    static void SetUpTestSuite() { UseOffscreenDrivers(); }
    SdlFrontendEffectsTest() : engine([] {
        EngineOptions o;
        o.echoLog = false;
        return o;
    }()) {
        engine.scenes().Register("street", [this](Scene& s) {
            s.root().AddChild("ground").AddComponent<Shape>(Shape::Kind::Box, Vec3{100, 0, 100}, Color{0.5f, 0.5f, 0.5f, 1}, Shape::kGround);
            s.root().AddChild("car").AddComponent<Shape>(Shape::Kind::Box, Vec3{2, 0, 4.4f}, Color{1, 0.8f, 0.08f, 1}, Shape::kCar);
            SceneNode& view = s.root().AddChild("camera");
            view.SetTag(Camera::kMainCameraTag);
            camera = &view.AddComponent<Camera>();
            camera->height = 15;
            effects = &view.AddComponent<Effects>();
        });
        engine.LoadScene("street");
    }
    void SetUp() override {
        std::string why;
        window = SdlFrontend::Open({1280, 720, false, ""}, why);
        ASSERT_NE(window, nullptr) << why;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.Frame(1.0 / 60);
            window->Draw(engine);
        }
        rgba = window->Capture(w, h);
    }
    // How many pixels of a region are within `tolerance` of a colour, in the frame drawn last.
    int Count(int x0, int y0, int x1, int y1, int r, int g, int b, int tolerance = 16) const {
        return CountNear(rgba, w, x0, y0, x1, y1, r, g, b, tolerance);
    }
    // The middle of the yellow car on the screen.
    Vec2 CarMiddle() const {
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (Count(x, y, x + 1, y + 1, 255, 204, 20, 8)) sx += x, sy += y, ++n;
            }
        }
        return n ? Vec2{static_cast<float>(sx / n), static_cast<float>(sy / n)} : Vec2{-1, -1};
    }

    Engine engine;
    std::unique_ptr<SdlFrontend> window;
    Camera* camera = nullptr;
    Effects* effects = nullptr;
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
};

TEST_F(SdlFrontendEffectsTest, TyreMarksLieUnderTheCarsAndSmokeAndSparksOverThem) {
    effects->AddMark({-6, 0, 0}, {6, 0, 0});     // across the road, under the car
    effects->AddPuff({0, 0, 1.5f}, 0.5f);        // over the car's front
    effects->AddSpark({-4, 0, -4}, {0, 0, -8});  // flying off behind, on the ground's side
    Frames(3);
    // A dark streak beside the car (the ground under 55% black), none over it.
    EXPECT_GT(Count(700, 350, 780, 370, 69, 69, 69), 300);
    EXPECT_EQ(Count(630, 350, 650, 370, 255, 204, 20, 8), 20 * 20);
    // The smoke lightens the car where it drifts over it.
    EXPECT_GT(Count(630, 310, 650, 330, 235, 218, 154, 24), 40);
    // The spark is a bright streak.
    EXPECT_GT(Count(500, 440, 560, 500, 255, 240, 60, 30), 10);

    // Fifteen seconds on the mark has faded to a quarter, the smoke and spark are gone; after
    // twenty the mark is gone too.
    for (int i = 0; i < 15; ++i) engine.Frame(1);
    Frames(1);
    EXPECT_EQ(Count(700, 350, 780, 370, 69, 69, 69), 0);
    EXPECT_GT(Count(700, 350, 780, 370, 113, 113, 113, 6), 300);
    EXPECT_EQ(Count(630, 310, 650, 330, 255, 204, 20, 8), 20 * 20);
    EXPECT_EQ(Count(500, 440, 560, 500, 255, 240, 60, 30), 0);
    for (int i = 0; i < 5; ++i) engine.Frame(1);
    Frames(1);
    EXPECT_EQ(Count(700, 350, 780, 370, 128, 128, 128, 3), 80 * 20);
}

// The look-ahead moves the middle of the view along its up, the shake across the ground.
TEST_F(SdlFrontendEffectsTest, TheViewLooksAheadAndShakesWithTheCamera) {
    struct Case {
        float lookAhead;
        Vec3 shake;
        float dx, dy;  // metres the car moves on the screen, right and down
    };
    for (const Case& c : {Case{0, {}, 0, 0}, Case{3, {}, 0, 3}, Case{0, {1, 0, 0}, -1, 0}, Case{2, {0, 0, -0.5f}, 0, 1.5f}}) {
        camera->lookAhead = c.lookAhead;
        camera->shake = c.shake;
        Frames(1);
        Vec2 middle = CarMiddle();
        EXPECT_NEAR(middle.x, 640 + c.dx * kPixelsPerMetre, 1.5f) << c.lookAhead;
        EXPECT_NEAR(middle.y, 360 + c.dy * kPixelsPerMetre, 1.5f) << c.lookAhead;
    }
}

}  // namespace
