#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/SdlFrontend.h"
#include "platform/Engine.h"
#include "platform/FrameTimes.h"
#include "support/OffscreenDrivers.h"

namespace {

// F3 shows the frame times at the bottom of the window and hides them again, as a key the
// window keeps to itself; the frame under them is drawn as without them.
class FrameTimesOverlayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { UseOffscreenDrivers(); }
    FrameTimesOverlayTest() : engine([] {
        EngineOptions o;
        o.echoLog = false;
        return o;
    }()) {
        engine.scenes().Register("empty", [](Scene&) {});
        engine.LoadScene("empty");
    }
    void SetUp() override {
        std::string why;
        window = SdlFrontend::Open({640, 360, false, ""}, why);
        ASSERT_NE(window, nullptr) << why;
        window->SetFrameTimes(&times);
    }
    void PressF3() {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_F3;
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
        window->PumpEvents(engine);
    }
    // A second of frames at 50 a second, one of them a stutter, then the frame drawn: the pixels
    // of the window's bottom quarter.
    std::vector<unsigned char> Bottom() {
        for (int i = 0; i < 50; ++i) {
            engine.Frame(0.02);
            if (times.on()) times.Add(i == 7 ? 0.040 : 0.020, 0.004, 0.008, 0.002);
        }
        window->Draw(engine);
        int w = 0, h = 0;
        std::vector<unsigned char> rgba = window->Capture(w, h);
        std::vector<unsigned char> corner;
        for (int y = h - h / 4; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const unsigned char* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
                corner.insert(corner.end(), p, p + 3);
            }
        }
        return corner;
    }

    Engine engine;
    FrameTimes times;
    std::unique_ptr<SdlFrontend> window;
};

TEST_F(FrameTimesOverlayTest, F3ShowsTheFrameTimesAtTheBottomAndHidesThem) {
    std::vector<unsigned char> plain = Bottom();
    EXPECT_FALSE(times.on());
    PressF3();
    ASSERT_TRUE(times.shown());
    std::vector<unsigned char> shown = Bottom();
    EXPECT_NE(shown, plain);
    EXPECT_NEAR(times.summary().worstMs, 40, 1e-9);
    // White letters on a dark panel: some pixels bright, where the empty scene has none.
    int bright = 0;
    for (std::size_t i = 0; i + 2 < shown.size(); i += 3) bright += shown[i] > 200 && shown[i + 1] > 200 && shown[i + 2] > 200;
    EXPECT_GT(bright, 50);
    PressF3();
    EXPECT_FALSE(times.on());
    EXPECT_EQ(Bottom(), plain);
}

// A windowed replay takes the keys for its own (Space, Right, Escape), but F3 still shows the
// frame times there, and does not reach the replay.
TEST_F(FrameTimesOverlayTest, F3ShowsTheFrameTimesDuringAReplayToo) {
    std::vector<std::string> replayKeys;
    window->TakeKeysForReplay([&replayKeys](const std::string& key) { replayKeys.push_back(key); });
    PressF3();
    EXPECT_TRUE(times.shown());
    EXPECT_TRUE(replayKeys.empty());
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_SPACE;
    SDL_PushEvent(&e);
    window->PumpEvents(engine);
    EXPECT_EQ(replayKeys, std::vector<std::string>{"Space"});
    PressF3();
    EXPECT_FALSE(times.shown());
}

}  // namespace
