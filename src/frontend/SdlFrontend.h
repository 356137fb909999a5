#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "frontend/MapPainter.h"
#include "frontend/MenuFocus.h"
#include "frontend/TouchControls.h"
#include "frontend/WorldPainter.h"
#include "platform/WindowStateFile.h"

class Engine;
class Log;
class Sprite;
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct _TTF_Font;
struct _SDL_GameController;

// The game in a window: SDL2 video, input and (through SdlAudioOutput) sound. Each frame the run
// loop pumps the window's events into the engine's Input, runs the frame, then draws the world
// through the main camera and the UI canvas over it, scaled to the window with its aspect kept.
// Escape (pad B, Start) goes back or pauses, Return (pad A) confirms, and the arrows (d-pad)
// move a highlight over the menus' buttons.
class SdlFrontend {
public:
    struct Options {
        int width = 1280, height = 720;
        bool fullscreen = false;
        bool pauseOnFocusLoss = true;
        // Where F12 saves pictures, made when the window opens; empty for no screenshots. When
        // it cannot be made, the log says so with the first frame and F12 saves nothing. Each
        // picture is a new file named by the time it was taken (WriteNewScreenshot).
        std::string screenshotDirectory;
        // The on-screen driving buttons always drawn, not only for touch.
        bool touchControlsAlways = false;
        // The windowed top-left corner, in desktop pixels; absent (or off every display) centres
        // the window.
        std::optional<int> x = std::nullopt, y = std::nullopt;
        // Where window.json (WindowStateFile) is written when the window's size, place or
        // fullscreen state changes and when it closes; empty when the window is not remembered.
        std::string windowStateDirectory = {};
        Log* log = nullptr;  // for a window.json that cannot be written; it must outlive the window
    };

    // Opens the window; null with `why` filled when there is no display to open it on.
    static std::unique_ptr<SdlFrontend> Open(const Options& options, std::string& why);
    ~SdlFrontend();

    // Feeds the window's events to the engine; false once the player closed the window.
    bool PumpEvents(Engine& engine);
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
    // The textures held for sprites: one for each live sprite drawn so far. A sprite's texture
    // is freed at the end of the first frame drawn after the sprite died.
    std::size_t spriteTextureCount() const { return sprites_.size(); }

private:
    SdlFrontend() = default;
    void DrawCanvas(Engine& engine);
    SDL_Texture* TextTexture(const std::string& text, int size, int wrap, int& w, int& h);
    SDL_Texture* SpriteTexture(const std::shared_ptr<const Sprite>& sprite);
    void Layout(int& x, int& y, float& scale) const;
    void Back(Engine& engine);
    void Confirm(Engine& engine);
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
    std::map<int, _TTF_Font*> fonts_;
    struct CachedText {
        SDL_Texture* texture;
        int w, h;
        int lastUsed;
    };
    std::map<std::tuple<std::string, int, int>, CachedText> texts_;
    struct CachedSprite {
        std::weak_ptr<const Sprite> sprite;  // expired: the texture is freed at the end of the frame
        SDL_Texture* texture;                // null when SDL could not make it; not tried again
    };
    std::unordered_map<std::uint64_t, CachedSprite> sprites_;  // by Sprite::id()
    int frame_ = 0;
    bool shownOnce_ = false;
    bool pauseOnFocusLoss_ = true;
    std::string screenshots_;
    std::string screenshotsOff_;  // why there are none this run, when the folder cannot be made
    bool reportedScreenshotsOff_ = false;
    bool minimised_ = false;
    WindowState state_;
    std::optional<WindowStateFile> stateFile_;
    Log* log_ = nullptr;
    bool stateChanged_ = false;    // not yet written
    std::uint32_t changedAt_ = 0;  // SDL ticks (milliseconds) of the last change
    MenuFocus focus_;
    TouchControls touchControls_;
    std::unique_ptr<WorldPainter> world_ = std::make_unique<WorldPainter>();  // holds textures: reset before the renderer goes
    MapPainter map_;
};
