#include "frontend/SdlFrontend.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "frontend/CanvasPainter.h"
#include "frontend/FrameTimesOverlay.h"
#include "frontend/ScreenshotFile.h"
#include "frontend/art/SpritePainter.h"
#include "frontend/detail/Draw.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "platform/Camera.h"
#include "platform/Engine.h"

using namespace draw;

namespace {

constexpr float kReferenceW = 1280, kReferenceH = 720;

// The events that are the player's input to the game, as against the window's own (its size,
// place, closing).
bool IsPlayerInput(Uint32 type) {
    switch (type) {
        case SDL_KEYDOWN: case SDL_KEYUP: case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: case SDL_MOUSEMOTION:
        case SDL_FINGERDOWN: case SDL_FINGERUP: case SDL_CONTROLLERAXISMOTION: case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            return true;
        default:
            return false;
    }
}
// A remembered place is restored only when this much of the window's top edge (where a title bar
// is grabbed), in pixels, lies on a display; else the window could open where no one can reach it.
constexpr int kReachableW = 64, kReachableH = 32;
// How long the window's state must stand still, in milliseconds, before it is written, so that
// dragging a window's edge writes the file once rather than at every step.
constexpr std::uint32_t kStateSettleMs = 500;

bool OnSomeDisplay(int x, int y, int w) {
    SDL_Rect top{x, y, std::min(w, kReachableW), kReachableH};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds, overlap;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_IntersectRect(&top, &bounds, &overlap) && overlap.w >= top.w &&
            overlap.h >= top.h) {
            return true;
        }
    }
    return false;
}

void ReportFirstFrame() {
    const char* startedAt = std::getenv("PIZZACAB_STARTED_AT");
    if (!startedAt || !*startedAt) return;
    long long now = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::fprintf(stderr, "pizzacab: first frame shown %.1f ms after exec\n", static_cast<double>(now - std::atoll(startedAt)) / 1e6);
}

}  // namespace

std::unique_ptr<SdlFrontend> SdlFrontend::Open(const Options& options, std::string& why) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    bool offscreenAsked = driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
    if (!offscreenAsked && (!display || !*display) && (!wayland || !*wayland)) {
        why = "there is no display to open a window on (run it headless: build/pizzacab --headless --demo)";
        return nullptr;
    }
    // Pads are looked for once the first frame is shown (Present): the first frame needs none,
    // and SDL's search for them (udev, the HID devices) comes before it otherwise.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("cannot start SDL's video: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlFrontend> f(new SdlFrontend());
    // The window opens windowed at its windowed size and place, and goes fullscreen after, so
    // that the windowed state is the one SDL keeps to come back to.
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (options.x && options.y && OnSomeDisplay(*options.x, *options.y, options.width)) {
        x = *options.x;
        y = *options.y;
    }
    f->window_ = SDL_CreateWindow(options.title.c_str(), x, y, options.width, options.height, SDL_WINDOW_RESIZABLE);
    if (!f->window_) {
        why = std::string("cannot open the window: ") + SDL_GetError();
        return nullptr;
    }
    // No smaller than window.json keeps, so that a size the player drags to opens again.
    SDL_SetWindowMinimumSize(f->window_, WindowStateFile::kMinSide, WindowStateFile::kMinSide);
    {
        // The window carries the game's icon, painted as the desktop's is (assets/icons).
        std::vector<std::uint8_t> icon = art::PaintIcon(64).Pixels();
        if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(icon.data(), 64, 64, 32, 64 * 4, SDL_PIXELFORMAT_RGBA32)) {
            SDL_SetWindowIcon(f->window_, s);
            SDL_FreeSurface(s);
        }
    }
    // Asked for the software renderer, SDL would first try to put an OpenGL texture behind the
    // window's pixels (a tenth of a second under a virtual X server); the window's own
    // framebuffer shows the same pixels.
    // Asked for any other renderer by name, SDL would stop gathering the frame's drawing into one
    // queue, and each call would reach OpenGL on its own: at top speed some forty geometry calls,
    // each paying Mesa's state checks. Gathered, they reach it together, as with the renderer SDL
    // picks by itself; the pixels are the same.
    // SDL's OpenGL renderer compiles a dozen GLSL programs when it is made (YUV among them, which
    // the game never draws): under Mesa some 15 ms before the first frame. Its fixed-function
    // path draws the same pixels (the docs' scenes are the same file for file) as fast.
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (asked && SDL_strcasecmp(asked, "software") == 0) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    } else {
        SDL_SetHintWithPriority(SDL_HINT_RENDER_OPENGL_SHADERS, "0", SDL_HINT_DEFAULT);
        if (asked) SDL_SetHintWithPriority(SDL_HINT_RENDER_BATCHING, "1", SDL_HINT_DEFAULT);
    }
    f->renderer_ = SDL_CreateRenderer(f->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!f->renderer_) f->renderer_ = SDL_CreateRenderer(f->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!f->renderer_) {
        why = std::string("cannot draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(f->renderer_, SDL_BLENDMODE_BLEND);
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        why = std::string("cannot start the fonts: ") + TTF_GetError();
        return nullptr;
    }
    f->NoteWindowed();
    if (!options.windowStateDirectory.empty()) f->stateFile_.emplace(options.windowStateDirectory);
    f->log_ = options.log;
    if (options.fullscreen) f->SetFullscreen(true);
    f->canvas_ = std::make_unique<CanvasPainter>(f->renderer_);
    f->frameTimesOverlay_ = std::make_unique<FrameTimesOverlay>();
    f->PrepareScreenshots(options.screenshotDirectory);
    return f;
}

// The folder is made with the first picture, so that a player who never presses F12 finds no
// empty folder among their files. When the window opens, the path is only looked at: a folder
// that could never be made (the data directory is a file, or cannot be written) turns
// screenshots off for the run, said with the first frame; the game plays on, as it does headless.
void SdlFrontend::PrepareScreenshots(const std::string& folder) {
    if (folder.empty()) return;
    std::error_code error;
    // Up from the folder to the nearest part of its path that is there: a folder to make it in.
    std::filesystem::path existing = std::filesystem::absolute(folder, error);
    while (!std::filesystem::exists(std::filesystem::symlink_status(existing, error)) && existing.has_parent_path() &&
           existing.parent_path() != existing) {
        existing = existing.parent_path();
    }
    if (!std::filesystem::is_directory(existing, error)) {
        error = std::make_error_code(std::errc::not_a_directory);
    } else if (existing != std::filesystem::absolute(folder, error) && ::access(existing.c_str(), W_OK | X_OK) != 0) {
        error = std::error_code(errno, std::generic_category());
    }
    if (error) {
        screenshotsOff_ = folder + " cannot be made (" + error.message() + ")";
        return;
    }
    screenshots_ = folder;
}

void SdlFrontend::SaveScreenshot(Engine& engine) {
    if (!screenshotsOff_.empty()) {
        engine.log().Error("Screenshots: not saved, " + screenshotsOff_);
        return;
    }
    if (screenshots_.empty()) {
        // A key that does nothing without a word looks broken; the run was given no folder.
        engine.log().Error("Screenshots: not saved, this run has no data directory");
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(screenshots_, error);
    if (!error && !std::filesystem::is_directory(screenshots_, error)) error = std::make_error_code(std::errc::not_a_directory);
    if (error) {
        engine.log().Error("Screenshots: not saved, " + screenshots_ + " cannot be made (" + error.message() + ")");
        return;
    }
    int w, h;
    std::vector<unsigned char> pixels = Capture(w, h);
    if (pixels.empty()) {
        engine.log().Error(std::string("Screenshots: cannot read the frame: ") + SDL_GetError());
        return;
    }
    std::string png;
    auto append = [](void* to, void* data, int bytes) {
        static_cast<std::string*>(to)->append(static_cast<const char*>(data), static_cast<std::size_t>(bytes));
    };
    if (!stbi_write_png_to_func(append, &png, w, h, 4, pixels.data(), w * 4)) {
        engine.log().Error("Screenshots: cannot encode the frame");
        return;
    }
    std::string why;
    std::string file = WriteNewScreenshot(screenshots_, png, std::time(nullptr), why);
    if (!file.empty()) {
        engine.log().Info("Screenshots: saved " + file);
    } else {
        engine.log().Error("Screenshots: " + why);
    }
}

// SDL_WINDOW_FULLSCREEN_DESKTOP asks the window manager for the whole display; with none (a bare
// X server such as Xvfb) the window could stay at its windowed size while SDL reports the
// display's. So the window is first moved and sized to the display's desktop mode, which holds
// with or without a window manager, and the windowed size and place are set back on leaving.
void SdlFrontend::SetFullscreen(bool on) {
    if (on) {
        int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
        SDL_DisplayMode mode;
        SDL_Rect bounds;
        if (SDL_GetDesktopDisplayMode(display, &mode) == 0 && SDL_GetDisplayBounds(display, &bounds) == 0) {
            SDL_SetWindowPosition(window_, bounds.x, bounds.y);
            SDL_SetWindowSize(window_, mode.w, mode.h);
        }
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, state_.width, state_.height);
        if (state_.x && state_.y) SDL_SetWindowPosition(window_, *state_.x, *state_.y);
    }
    state_.fullscreen = on;
    stateChanged_ = true;
    changedAt_ = SDL_GetTicks();
}

void SdlFrontend::NoteWindowed() {
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;
    WindowState now = state_;
    SDL_GetWindowSize(window_, &now.width, &now.height);
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    now.x = x;
    now.y = y;
    if (now == state_) return;
    state_ = now;
    stateChanged_ = true;
    changedAt_ = SDL_GetTicks();
}

void SdlFrontend::SaveWindowState() {
    stateChanged_ = false;
    if (!stateFile_) return;
    std::string why = stateFile_->Write(state_);
    if (!why.empty() && log_) log_->Error("Window: " + why + "; the window's size and place are not remembered");
}

SdlFrontend::~SdlFrontend() {
    // The painters free the textures they made while the renderer that made them still lives:
    // destroying the renderer frees its textures, and freeing one again afterwards is a fault.
    world_.reset();
    canvas_.reset();
    frameTimesOverlay_.reset();
    // Written at every close, changed or not: the next start opens the window as it was left,
    // even when this start's size or fullscreen came from the command line.
    if (window_) SaveWindowState();
    if (pad_) SDL_GameControllerClose(pad_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (TTF_WasInit()) TTF_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

// Where the 1280 x 720 canvas sits in the window: scaled to fit, letterboxed.
void SdlFrontend::Layout(int& x, int& y, float& scale) const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    scale = std::min(w / kReferenceW, h / kReferenceH);
    x = static_cast<int>((w - kReferenceW * scale) / 2);
    y = static_cast<int>((h - kReferenceH * scale) / 2);
}

bool SdlFrontend::PumpEvents(Engine& engine) {
    if (!screenshotsOff_.empty() && !reportedScreenshotsOff_) {
        engine.log().Error("Screenshots: off, " + screenshotsOff_);
        reportedScreenshotsOff_ = true;
    }
    Input& input = engine.input();
    Display& display = engine.display();
    if (!toldDisplay_) display.SetFullscreen(state_.fullscreen);
    toldDisplay_ = true;
    int ox, oy;
    float scale;
    Layout(ox, oy, scale);
    auto canvas = [&](int x, int y) { return Vec2{(x - ox) / scale, (y - oy) / scale}; };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // A replay takes the player's input for its own keys, but F3 shows the frame times there
        // as in play, so that a stuttering replay can be measured. (F12 would log its picture
        // into the replayed game's log, which must match the recorded one.)
        const bool frameTimesKey = (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && e.key.keysym.sym == SDLK_F3;
        if (replayKeys_ && IsPlayerInput(e.type) && !frameTimesKey) {
            if (e.type == SDL_KEYDOWN && !e.key.repeat) replayKeys_(SDL_GetKeyName(e.key.keysym.sym));
            continue;
        }
        switch (e.type) {
            case SDL_QUIT:
                SaveWindowState();
                return false;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (e.key.repeat) break;
                // F3, F11 and F12 are the window's own, which the game gives no meaning; every
                // key goes to the game's Input, and its frame decides what the key means
                // (PlayerInput), as it does for a script's.
                if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F3 && frameTimes_) frameTimes_->SetShown(!frameTimes_->shown());
                if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) display.SetFullscreen(!display.fullscreen());
                if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12) SaveScreenshot(engine);
                if (replayKeys_) break;  // the replayed game reads only the recorded input
                input.SetKey(SDL_GetKeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
                break;
            case SDL_MOUSEBUTTONDOWN:
                input.PointerDown(canvas(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                input.PointerUp(canvas(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                input.PointerMove(canvas(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP: {
                int w, h;
                SDL_GetRendererOutputSize(renderer_, &w, &h);
                Vec2 at = canvas(static_cast<int>(e.tfinger.x * w), static_cast<int>(e.tfinger.y * h));
                if (e.type == SDL_FINGERDOWN) {
                    input.PointerDown(at);
                } else {
                    input.PointerUp(at);
                }
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                if (!pad_) pad_ = SDL_GameControllerOpen(e.cdevice.which);
                break;
            case SDL_CONTROLLERAXISMOTION: {
                float v = e.caxis.value / 32767.0f;
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) input.SetAxis("LeftX", std::abs(v) < 0.15f ? 0 : v);
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) input.SetAxis("TriggerRight", std::max(0.0f, v));
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) input.SetAxis("TriggerLeft", std::max(0.0f, v));
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                // Named as Input's PadButtonNames, in SDL's order; the shoulder and stick buttons
                // (7 to 10) have no meaning in the game.
                const char* names[] = {"PadA", "PadB", "PadX", "PadY", "PadBack", "PadGuide", "PadStart", "", "", "", "",
                                       "DPadUp", "DPadDown", "DPadLeft", "DPadRight"};
                if (e.cbutton.button < std::size(names) && *names[e.cbutton.button]) {
                    input.SetKey(names[e.cbutton.button], e.type == SDL_CONTROLLERBUTTONDOWN);
                }
                break;
            }
            case SDL_WINDOWEVENT:
                // A replay's game saw the recorded run's focus and pauses, not this window's.
                if (replayKeys_ && e.window.event != SDL_WINDOWEVENT_SIZE_CHANGED && e.window.event != SDL_WINDOWEVENT_MOVED) break;
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimised_) {
                    minimised_ = true;
                    engine.SetApplicationPaused(true);
                } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) && minimised_) {
                    minimised_ = false;
                    engine.SetApplicationPaused(false);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    input.SetFocus(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
                } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_MOVED) {
                    NoteWindowed();
                }
                break;
            default:
                break;
        }
    }
    // F11 or the settings' switch asked for the other state.
    if (display.fullscreen() != state_.fullscreen) SetFullscreen(display.fullscreen());
    if (stateChanged_ && SDL_GetTicks() - changedAt_ >= kStateSettleMs) SaveWindowState();
    int w, h;
    SDL_GetWindowSize(window_, &w, &h);
    engine.display().SetSize(w, h);
    if (engine.display().sleepTimeout() == Display::kNeverSleep) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
    return true;
}

void SdlFrontend::Draw(Engine& engine) {
    ++frame_;
    SDL_SetRenderDrawColor(renderer_, kBackdrop.r, kBackdrop.g, kBackdrop.b, 255);
    SDL_RenderClear(renderer_);
    int w, h;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    Camera* main = Camera::main(engine);
    const DrawClock clock = DrawClock::Of(frame_, engine.time());
    if (main) world_->Draw(renderer_, engine, *main, {0, 0, static_cast<float>(w), static_cast<float>(h)}, true, clock);
    // Other cameras that the scene switches on (a mission's call camera) show in an inset.
    for (const Camera* c : engine.drawLists().cameras()) {
        if (c == main) continue;
        // At the canvas's left, under the coin and XP panels: clear of the taxi at the middle,
        // the timer at the top and the call's dialog at the bottom.
        int ox, oy;
        float scale;
        Layout(ox, oy, scale);
        float iw = 384 * scale, ih = 216 * scale, ix = ox + 36 * scale, iy = oy + 170 * scale;
        FillRect(renderer_, ix - 4, iy - 4, iw + 8, ih + 8, SDL_Color{255, 205, 30, 255});
        SDL_Rect clip{static_cast<int>(ix), static_cast<int>(iy), static_cast<int>(iw), static_cast<int>(ih)};
        SDL_RenderSetClipRect(renderer_, &clip);
        FillRect(renderer_, ix, iy, iw, ih, SDL_Color{60, 50, 45, 255});
        world_->Draw(renderer_, engine, *c, {ix, iy, iw, ih}, false, clock);
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    int ox, oy;
    float scale;
    Layout(ox, oy, scale);
    // The city map steps aside from the target where it stands on screen.
    float tx = 0, ty = 0;
    Vec2 target;
    bool hasTarget = world_->targetArrow().Target(tx, ty);
    if (hasTarget) target = {(tx - ox) / scale, (ty - oy) / scale};
    canvas_->Draw(engine, ox, oy, scale, hasTarget ? &target : nullptr, frame_);
    if (!banner_.empty()) canvas_->DrawBanner(banner_, ox, oy, scale);
    canvas_->EndFrame(frame_);
    if (frameTimes_ && frameTimes_->shown()) frameTimesOverlay_->Draw(renderer_, frameTimes_->summary(), w, h);
}

std::size_t SdlFrontend::spriteTextureCount() const { return canvas_->spriteTextureCount(); }

void SdlFrontend::Present() {
    SDL_RenderPresent(renderer_);
    if (!shownOnce_) {
        ReportFirstFrame();
        // A pad plugged in before the game started is announced at the next pump, as one
        // plugged in later is.
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    shownOnce_ = true;
}

std::vector<unsigned char> SdlFrontend::Capture(int& w, int& h) {
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w * h * 4));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, pixels.data(), w * 4) != 0) pixels.clear();
    return pixels;
}

std::string SdlFrontend::Screenshot(const std::string& file) {
    int w, h;
    std::vector<unsigned char> pixels = Capture(w, h);
    if (pixels.empty()) return std::string("cannot read the frame: ") + SDL_GetError();
    if (!stbi_write_png(file.c_str(), w, h, 4, pixels.data(), w * 4)) return "cannot write " + file;
    return {};
}
