#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/WorldPainter.h"
#include "platform/WindowStateFile.h"

class CanvasPainter;
class Engine;
class FrameTimes;
class FrameTimesOverlay;
class Log;
struct SDL_Window;
struct SDL_Renderer;
struct _SDL_GameController;

// The game in a window: SDL2 video, input and (through SdlAudioOutput) sound. Each frame the run
// loop pumps the window's events into the engine's Input (keys and pad buttons by name, taps at
// canvas points, the window's focus and size, a request to quit), runs the frame, then draws the
// world through the main camera and the UI canvas over it (CanvasPainter), scaled to the window
// with its aspect kept. What the keys mean (Escape goes back, Return presses the highlight) the
// frame decides (PlayerInput); only F3 (the frame times), F11 (fullscreen) and F12 (a
// screenshot) are the window's.
class SdlFrontend {
public:
    struct Options {
        int width = 1280, height = 720;
        bool fullscreen = false;
        // Where F12 saves pictures, made with the first one; empty for no screenshots. When it
        // could not be made, the log says so with the first frame and F12 saves nothing. Each
        // picture is a new file named by the time it was taken (WriteNewScreenshot).
        std::string screenshotDirectory;
        // The windowed top-left corner, in desktop pixels; absent (or off every display) centres
        // the window.
        std::optional<int> x = std::nullopt, y = std::nullopt;
        // Where window.json (WindowStateFile) is written when the window's size, place or
        // fullscreen state changes and when it closes; empty when the window is not remembered.
        std::string windowStateDirectory = {};
        Log* log = nullptr;  // for a window.json that cannot be written; it must outlive the window
        // The window's name, which the desktop's task bar and window list show.
        std::string title = "pizzacab";
    };

    // Opens the window; null with `why` filled when there is no display to open it on.
    static std::unique_ptr<SdlFrontend> Open(const Options& options, std::string& why);
    ~SdlFrontend();

    // Feeds the window's events to the engine; false once the player closed the window.
    bool PumpEvents(Engine& engine);
    // While a replay plays, its recorded input is the game's: the window's keys go to `pressed`
    // instead (its name, as SDL names it, at each press), and no key, tap, pad button or focus
    // change of the window reaches the game. `banner` is shown over the game (empty for none).
    void TakeKeysForReplay(std::function<void(const std::string& key)> pressed) { replayKeys_ = std::move(pressed); }
    void SetBanner(std::string banner) { banner_ = std::move(banner); }
    void Draw(Engine& engine);
    // Shows the frame drawn. With PIZZACAB_STARTED_AT set (the system clock at exec, nanoseconds
    // since 1970, as `date +%s%N` prints it), the first frame shown prints how long after exec it
    // came: bench/startup-time reads it.
    void Present();
    // Saves the last drawn frame as a PNG; empty on success, else why not.
    std::string Screenshot(const std::string& file);
    // The last drawn frame, RGBA, row by row; empty when it cannot be read.
    std::vector<unsigned char> Capture(int& width, int& height);
    SDL_Renderer* renderer() const { return renderer_; }
    // The frame times F3 shows over the frame and hides again; none, and F3 does nothing, until
    // this is called. `times` must outlive the window.
    void SetFrameTimes(FrameTimes* times) { frameTimes_ = times; }
    // The textures held for sprites: one for each live sprite drawn so far. A sprite's texture
    // is freed at the end of the first frame drawn after the sprite died.
    std::size_t spriteTextureCount() const;

private:
    SdlFrontend() = default;
    void Layout(int& x, int& y, float& scale) const;
    void PrepareScreenshots(const std::string& folder);
    // Fullscreen on the window's display at the display's real size, or back to the windowed
    // size and place.
    void SetFullscreen(bool on);
    // Reads the windowed size and place back after the window manager or the player moved them.
    void NoteWindowed();
    void SaveWindowState();
    void SaveScreenshot(Engine& engine);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    _SDL_GameController* pad_ = nullptr;
    int frame_ = 0;
    bool shownOnce_ = false;
    std::string screenshots_;
    std::string screenshotsOff_;  // why there are none this run, when the folder cannot be made
    bool reportedScreenshotsOff_ = false;
    bool minimised_ = false;
    bool toldDisplay_ = false;  // the engine's Display has heard whether the window opened fullscreen
    WindowState state_;
    std::optional<WindowStateFile> stateFile_;
    Log* log_ = nullptr;
    std::function<void(const std::string& key)> replayKeys_;
    std::string banner_;
    bool stateChanged_ = false;    // not yet written
    std::uint32_t changedAt_ = 0;  // SDL ticks (milliseconds) of the last change
    // The painters hold textures: reset before the renderer goes.
    std::unique_ptr<WorldPainter> world_ = std::make_unique<WorldPainter>();
    std::unique_ptr<CanvasPainter> canvas_;
    std::unique_ptr<FrameTimesOverlay> frameTimesOverlay_;
    FrameTimes* frameTimes_ = nullptr;
};
