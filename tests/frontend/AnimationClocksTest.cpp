// What the frontend animates runs on a clock, not on the count of drawn frames: the same on a
// 30, 60 or 144 Hz screen, and still under the pause (the bays and the figures are on game time).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/SdlFrontend.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Shape.h"
#include "support/OffscreenDrivers.h"

namespace {

constexpr int kWidth = 320, kHeight = 180;

// A parking bay and a waving figure side by side on dark ground, under a camera 5 m up (20 px a
// metre at 180 lines), drawn in a window of SDL's offscreen video driver.
class AnimationClocksTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { UseOffscreenDrivers(); }
    AnimationClocksTest() : engine([] {
        EngineOptions o;
        o.echoLog = false;
        return o;
    }()) {
        engine.scenes().Register("street", [](Scene& s) {
            s.root().AddChild("ground").AddComponent<Shape>(Shape::Kind::Box, Vec3{100, 0, 100}, Color{0.1f, 0.1f, 0.1f, 1}, Shape::kGround);
            SceneNode& bay = s.root().AddChild("bay");
            bay.SetLocalPosition({-4, 0, 0});
            bay.AddComponent<Shape>(Shape::Kind::Box, Vec3{4, 0, 6}, Color{1, 0.85f, 0.1f, 1}, Shape::kZone).art = Shape::Art::Zone;
            SceneNode& figure = s.root().AddChild("figure");  // waits for a taxi: it waves
            figure.SetLocalPosition({4, 0, 0});
            figure.AddComponent<Animator>().SetBool("receive", false);
            SceneNode& body = figure.AddChild("body");
            body.AddComponent<Shape>(Shape::Kind::Circle, Vec3{0.9f, 0, 0.9f}, Color{0.25f, 0.45f, 0.8f, 1}, Shape::kFigure).art =
                Shape::Art::Figure;
            SceneNode& view = s.root().AddChild("camera");
            view.SetTag(Camera::kMainCameraTag);
            view.AddComponent<Camera>().height = 5;
        });
        engine.LoadScene("street");
    }
    void SetUp() override {
        std::string why;
        window = SdlFrontend::Open({kWidth, kHeight, false, ""}, why);
        ASSERT_NE(window, nullptr) << why;
    }

    // What a drawn frame shows of the two: the bay's brightness at its middle, and a digest of
    // the figure's pixels (a new picture of the wave changes it).
    struct Look {
        double time;  // seconds of unscaled time
        int bay;
        std::uint64_t figure;
    };
    // Draws `seconds` of frames at `rate` frames a second, after a few frames in which the
    // sprites are painted.
    std::vector<Look> Watch(int rate, double seconds) {
        for (int i = 0; i < 5; ++i) Frame(1.0 / rate);
        std::vector<Look> looks;
        for (int i = 0; i < static_cast<int>(seconds * rate); ++i) {
            Frame(1.0 / rate);
            int w = 0, h = 0;
            std::vector<unsigned char> rgba = window->Capture(w, h);
            auto at = [&](int x, int y) { return &rgba[(static_cast<std::size_t>(y) * w + x) * 4]; };
            Look look{engine.time().unscaledTime(), 0, Digest(rgba, w, w / 2 + 80, h / 2)};
            for (int y = h / 2 - 3; y < h / 2 + 3; ++y) {
                for (int x = w / 2 - 80 - 3; x < w / 2 - 80 + 3; ++x) look.bay += at(x, y)[0] + at(x, y)[1] + at(x, y)[2];
            }
            looks.push_back(look);
        }
        return looks;
    }
    // A digest of the 40 x 40 pixels round (x, y): a figure's new picture changes it.
    static std::uint64_t Digest(const std::vector<unsigned char>& rgba, int width, int x0, int y0) {
        std::uint64_t digest = 1469598103934665603ULL;  // FNV-1a
        for (int y = y0 - 20; y < y0 + 20; ++y) {
            for (int x = x0 - 20; x < x0 + 20; ++x) {
                for (int c = 0; c < 3; ++c) digest = (digest ^ rgba[(static_cast<std::size_t>(y) * width + x) * 4 + c]) * 1099511628211ULL;
            }
        }
        return digest;
    }
    void Frame(double step) {
        window->PumpEvents(engine);
        engine.Frame(step);
        window->Draw(engine);
    }
    // The bay's period: the mean time between its brightness rising through its middle value.
    static double PulsePeriod(const std::vector<Look>& looks) {
        auto [low, high] = std::minmax_element(looks.begin(), looks.end(), [](const Look& a, const Look& b) { return a.bay < b.bay; });
        double middle = (low->bay + high->bay) / 2.0;
        std::vector<double> rises;
        for (std::size_t i = 1; i < looks.size(); ++i) {
            const Look &a = looks[i - 1], &b = looks[i];
            if (a.bay < middle && b.bay >= middle) rises.push_back(a.time + (b.time - a.time) * (middle - a.bay) / (b.bay - a.bay));
        }
        if (rises.size() < 2) return 1e9;  // not even one whole period
        return (rises.back() - rises.front()) / static_cast<double>(rises.size() - 1);
    }
    static int PictureChanges(const std::vector<Look>& looks) {
        int changes = 0;
        for (std::size_t i = 1; i < looks.size(); ++i) changes += looks[i].figure != looks[i - 1].figure;
        return changes;
    }

    Engine engine;
    std::unique_ptr<SdlFrontend> window;
};

TEST_F(AnimationClocksTest, TheBaysPulseAndTheFiguresWaveAtTheSamePaceAtEveryFrameRate) {
    const std::vector<Look> atSixty = Watch(60, 3);
    const double period = PulsePeriod(atSixty);
    const int waves = PictureChanges(atSixty);
    ASSERT_LT(period, 1.5) << "the bay should pulse";
    ASSERT_GT(waves, 10) << "the figure should wave";
    for (int rate : {30, 144}) {
        SCOPED_TRACE(std::to_string(rate) + " frames a second");
        const std::vector<Look> looks = Watch(rate, 3);
        EXPECT_NEAR(PulsePeriod(looks), period, 0.03 * period);
        // Each picture of the wave lasts longer than a frame even at 30 Hz, so every one is seen.
        EXPECT_NEAR(PictureChanges(looks), waves, 1);
    }
}

// Walks 1 m a second of game time, a step each physics step, once `walking` is set.
struct Walker : Component {
    bool walking = false;
    void FixedUpdate() override {
        if (walking) node().SetPosition(node().position() + Vec3{0, 0, 0.02f});
    }
};

// Physics moves a figure each 0.02 s of game time, which a 240 Hz screen draws four or five
// frames apart: the walk must show in every frame between, not flicker back to standing.
TEST_F(AnimationClocksTest, AWalkingFigureWalksInEveryFrameAtEveryFrameRate) {
    Walker* walker = nullptr;
    engine.scenes().Register("walk", [&walker](Scene& s) {
        s.root().AddChild("ground").AddComponent<Shape>(Shape::Kind::Box, Vec3{100, 0, 400}, Color{0.1f, 0.1f, 0.1f, 1}, Shape::kGround);
        SceneNode& figure = s.root().AddChild("figure");
        walker = &figure.AddComponent<Walker>();
        figure.AddChild("body").AddComponent<Shape>(Shape::Kind::Circle, Vec3{0.9f, 0, 0.9f}, Color{0.25f, 0.45f, 0.8f, 1},
                                                    Shape::kFigure).art = Shape::Art::Figure;
        SceneNode& view = figure.AddChild("camera");  // the figure stays in the middle of the view
        view.SetTag(Camera::kMainCameraTag);
        view.AddComponent<Camera>().height = 5;
    });
    engine.LoadScene("walk");
    auto figureAtMiddle = [this] {
        int w = 0, h = 0;
        std::vector<unsigned char> rgba = window->Capture(w, h);
        return Digest(rgba, w, w / 2, h / 2);
    };
    // How many times the figure's picture changes in two seconds of walking: a step of the walk
    // each 0.3 m, and two more for each frame that drops back to standing between steps.
    auto changesWhileWalking = [&](int rate) {
        walker->walking = false;
        for (int i = 0; i < 10; ++i) Frame(1.0 / rate);
        walker->walking = true;
        for (int i = 0; i < 3; ++i) Frame(1.0 / rate);  // the first step
        int changes = 0;
        std::uint64_t last = figureAtMiddle();
        for (int i = 0; i < 2 * rate; ++i) {
            Frame(1.0 / rate);
            std::uint64_t now = figureAtMiddle();
            changes += now != last;
            last = now;
        }
        return changes;
    };
    const int atSixty = changesWhileWalking(60);
    ASSERT_GT(atSixty, 2) << "the figure should walk";
    for (int rate : {30, 144, 240}) {
        SCOPED_TRACE(std::to_string(rate) + " frames a second");
        EXPECT_NEAR(changesWhileWalking(rate), atSixty, 1);
    }
}

TEST_F(AnimationClocksTest, UnderThePauseTheBaysAndTheFiguresStandStill) {
    Watch(60, 0.5);
    engine.time().SetTimeScale(Time::kPaused);
    const std::vector<Look> looks = Watch(60, 2);
    auto [low, high] = std::minmax_element(looks.begin(), looks.end(), [](const Look& a, const Look& b) { return a.bay < b.bay; });
    EXPECT_LE(high->bay - low->bay, 3 * 36) << "the bay's brightness moved under the pause";
    EXPECT_EQ(PictureChanges(looks), 0) << "the figure went on waving under the pause";
    engine.time().SetTimeScale(1);
    EXPECT_GT(PictureChanges(Watch(60, 1)), 0) << "the figure waves again once the game runs";
}

}  // namespace
