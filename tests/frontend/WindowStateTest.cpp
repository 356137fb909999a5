#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "frontend/SdlFrontend.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/WindowStateFile.h"
#include "support/OffscreenDrivers.h"
#include "support/TempDir.h"

namespace {

// The window in SDL's offscreen video driver, closed and opened again as a player's next start
// would: what was left is what comes back.
class WindowStateTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { UseOffscreenDrivers(); }
    WindowStateTest() : engine([] {
        EngineOptions o;
        o.echoLog = false;
        return o;
    }()) {}

    // Opens the window as the game does at a start: with what window.json remembers, if anything.
    void Open(int w = 1280, int h = 720) {
        SdlFrontend::Options options{w, h, false, ""};
        options.windowStateDirectory = temp.path().string();
        options.log = &engine.log();
        if (std::optional<WindowState> left = WindowStateFile(temp.path()).Read(engine.log())) {
            options.width = left->width;
            options.height = left->height;
            options.x = left->x;
            options.y = left->y;
            options.fullscreen = left->fullscreen;
        }
        std::string why;
        window = SdlFrontend::Open(options, why);
        ASSERT_NE(window, nullptr) << why;
        Pump();
    }
    void Close() { window.reset(); }
    void Pump() { window->PumpEvents(engine); }
    SDL_Window* Window() const { return SDL_RenderGetWindow(window->renderer()); }
    void F11() {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = SDLK_F11;
            SDL_PushEvent(&e);
        }
        Pump();
    }
    SDL_Rect Desktop() const {
        SDL_DisplayMode mode;
        SDL_GetDesktopDisplayMode(0, &mode);
        return {0, 0, mode.w, mode.h};
    }
    void ExpectSize(int w, int h) {
        int ww = 0, wh = 0, rw = 0, rh = 0;
        SDL_GetWindowSize(Window(), &ww, &wh);
        SDL_GetRendererOutputSize(window->renderer(), &rw, &rh);
        EXPECT_EQ(ww, w);
        EXPECT_EQ(wh, h);
        EXPECT_EQ(rw, w) << "the renderer draws at the window's size";
        EXPECT_EQ(rh, h);
    }

    TempDir temp;
    Engine engine;
    std::unique_ptr<SdlFrontend> window;
};

TEST_F(WindowStateTest, TheSizeAndPlaceTheWindowWasLeftAtComeBack) {
    Open();
    SDL_SetWindowSize(Window(), 900, 500);
    SDL_SetWindowPosition(Window(), 40, 30);
    Pump();
    Close();
    Open();
    ExpectSize(900, 500);
    int x = -1, y = -1;
    SDL_GetWindowPosition(Window(), &x, &y);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 30);
    EXPECT_FALSE(SDL_GetWindowFlags(Window()) & SDL_WINDOW_FULLSCREEN);
}

// Fullscreen fills the display, the next start opens fullscreen, and leaving it gives back the
// windowed size the window had before.
TEST_F(WindowStateTest, FullscreenFillsTheDisplayAndComesBackWithTheWindowedSizeKept) {
    Open(800, 450);
    F11();
    EXPECT_TRUE(SDL_GetWindowFlags(Window()) & SDL_WINDOW_FULLSCREEN);
    ExpectSize(Desktop().w, Desktop().h);
    Close();
    Open();
    EXPECT_TRUE(SDL_GetWindowFlags(Window()) & SDL_WINDOW_FULLSCREEN);
    ExpectSize(Desktop().w, Desktop().h);
    F11();
    EXPECT_FALSE(SDL_GetWindowFlags(Window()) & SDL_WINDOW_FULLSCREEN);
    ExpectSize(800, 450);
}

// A place on no display (a monitor unplugged since) is not restored: the window opens where it
// can be reached, at the size it had.
TEST_F(WindowStateTest, APlaceOffEveryDisplayIsNotRestored) {
    ASSERT_EQ(WindowStateFile(temp.path()).Write({700, 400, 20000, 15000, false}), "");
    Open();
    ExpectSize(700, 400);
    int x = -1, y = -1;
    SDL_GetWindowPosition(Window(), &x, &y);
    SDL_Rect desktop = Desktop();
    EXPECT_TRUE(x >= 0 && x < desktop.w && y >= 0 && y < desktop.h) << x << "," << y;
}

// A file that holds no window's state is named in the log once and the window opens as asked.
TEST_F(WindowStateTest, AMalformedFileIsIgnoredWithOneLine) {
    for (const char* text : {"{not json", "{\"format\": 1, \"width\": 5, \"height\": 400, \"fullscreen\": false}",
                             "{\"format\": 1, \"width\": 640, \"height\": 400}", "[]"}) {
        SCOPED_TRACE(text);
        std::ofstream(temp / "window.json") << text;
        std::size_t before = engine.log().lines().size();
        EXPECT_EQ(WindowStateFile(temp.path()).Read(engine.log()), std::nullopt);
        ASSERT_EQ(engine.log().lines().size(), before + 1);
        EXPECT_NE(engine.log().lines().back().text.find((temp / "window.json").string()), std::string::npos)
            << engine.log().lines().back().text;
    }
}

}  // namespace
