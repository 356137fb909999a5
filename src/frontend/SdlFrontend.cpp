#include "frontend/SdlFrontend.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "frontend/ScreenshotFile.h"
#include "frontend/art/SpritePainter.h"
#include "frontend/detail/Draw.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/CityMap.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

using namespace draw;

namespace {

constexpr float kReferenceW = 1280, kReferenceH = 720;
constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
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
    f->window_ = SDL_CreateWindow("pizzacab", x, y, options.width, options.height, SDL_WINDOW_RESIZABLE);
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
    f->pauseOnFocusLoss_ = options.pauseOnFocusLoss;
    f->touchControls_ = TouchControls(options.touchControlsAlways);
    f->PrepareScreenshots(options.screenshotDirectory);
    return f;
}

// The folder is made when the window opens. One that cannot be made (the data directory is a
// file, or read-only) turns screenshots off for the run; the game plays on, as it does headless.
void SdlFrontend::PrepareScreenshots(const std::string& folder) {
    if (folder.empty()) return;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!error && !std::filesystem::is_directory(folder, error)) error = std::make_error_code(std::errc::not_a_directory);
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
    // Written at every close, changed or not: the next start opens the window as it was left,
    // even when this start's size or fullscreen came from the command line.
    if (window_) SaveWindowState();
    for (auto& [key, text] : texts_) SDL_DestroyTexture(text.texture);
    for (auto& [id, cached] : sprites_) {
        if (cached.texture) SDL_DestroyTexture(cached.texture);
    }
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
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

// Escape, or the pad's B and Start: resume or pause in play, close the exit question, else back.
// Over an ad they skip or close the ad only, once its buttons show. The keys press buttons by
// their role, never by name, so a builder may rename a button without the keys losing it.
void SdlFrontend::Back(Engine& engine) {
    focus_.Clear();
    if (engine.ads().showing()) {
        engine.ui().PressFirstOf({ButtonRole::SkipAd, ButtonRole::CloseAd});
        return;
    }
    // A card over the screen closes before the screen under it goes back.
    engine.ui().PressFirstOf({ButtonRole::CloseCard, ButtonRole::DismissHint, ButtonRole::Resume, ButtonRole::Pause,
                              ButtonRole::Decline, ButtonRole::Back});
}

// Return, or the pad's A: the highlighted button, else the OK of whatever text is showing.
void SdlFrontend::Confirm(Engine& engine) {
    if (focus_.Press(engine)) return;
    if (engine.ads().showing()) {
        engine.ui().PressFirstOf({ButtonRole::CloseAd});
        return;
    }
    engine.ui().PressFirstOf(
        {ButtonRole::DismissHint, ButtonRole::Acknowledge, ButtonRole::AcknowledgeCall, ButtonRole::CloseNotice});
}

bool SdlFrontend::PumpEvents(Engine& engine) {
    if (!screenshotsOff_.empty() && !reportedScreenshotsOff_) {
        engine.log().Error("Screenshots: off, " + screenshotsOff_);
        reportedScreenshotsOff_ = true;
    }
    Input& input = engine.input();
    int ox, oy;
    float scale;
    Layout(ox, oy, scale);
    auto canvas = [&](int x, int y) { return Vec2{(x - ox) / scale, (y - oy) / scale}; };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                SaveWindowState();
                return false;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (e.key.repeat) break;
                if (e.type == SDL_KEYDOWN) {
                    switch (e.key.keysym.sym) {
                        case SDLK_F11:
                            SetFullscreen(!state_.fullscreen);
                            break;
                        case SDLK_F12:
                            SaveScreenshot(engine);
                            break;
                        case SDLK_ESCAPE:
                            Back(engine);
                            break;
                        case SDLK_RETURN:
                        case SDLK_KP_ENTER:
                            Confirm(engine);
                            break;
                        case SDLK_UP: focus_.Move(engine, MenuFocus::Direction::Up); break;
                        case SDLK_DOWN: focus_.Move(engine, MenuFocus::Direction::Down); break;
                        case SDLK_LEFT: focus_.Move(engine, MenuFocus::Direction::Left); break;
                        case SDLK_RIGHT: focus_.Move(engine, MenuFocus::Direction::Right); break;
                        default:
                            break;
                    }
                }
                input.SetKey(SDL_GetKeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
                break;
            case SDL_MOUSEBUTTONDOWN:
                focus_.Clear();
                touchControls_.Touched();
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
                    touchControls_.Touched();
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
                const char* names[] = {"PadA", "PadB", "PadX", "PadY", "PadBack", "PadGuide", "PadStart", "", "", "", "",
                                       "DPadUp", "DPadDown", "DPadLeft", "DPadRight"};
                bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
                if (e.cbutton.button < std::size(names) && *names[e.cbutton.button]) input.SetKey(names[e.cbutton.button], down);
                if (!down) break;
                switch (e.cbutton.button) {
                    case SDL_CONTROLLER_BUTTON_A: Confirm(engine); break;
                    case SDL_CONTROLLER_BUTTON_B:
                    case SDL_CONTROLLER_BUTTON_START: Back(engine); break;
                    case SDL_CONTROLLER_BUTTON_DPAD_UP: focus_.Move(engine, MenuFocus::Direction::Up); break;
                    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: focus_.Move(engine, MenuFocus::Direction::Down); break;
                    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: focus_.Move(engine, MenuFocus::Direction::Left); break;
                    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: focus_.Move(engine, MenuFocus::Direction::Right); break;
                    default: break;
                }
                break;
            }
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimised_) {
                    minimised_ = true;
                    engine.SetApplicationPaused(true);
                } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) && minimised_) {
                    minimised_ = false;
                    engine.SetApplicationPaused(false);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && pauseOnFocusLoss_ && !engine.ads().showing()) {
                    engine.ui().PressFirstOf({ButtonRole::Pause});
                } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_MOVED) {
                    NoteWindowed();
                }
                break;
            default:
                break;
        }
    }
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
    touchControls_.AfterFrame(engine);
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
    DrawCanvas(engine);
    // Text textures unused for a while go, so a changing label does not pile them up.
    std::erase_if(texts_, [this](auto& entry) {
        if (frame_ - entry.second.lastUsed < 120) return false;
        SDL_DestroyTexture(entry.second.texture);
        return true;
    });
    // A sprite's texture lives as long as the sprite: once nothing holds the picture, it goes.
    std::erase_if(sprites_, [](auto& entry) {
        if (!entry.second.sprite.expired()) return false;
        if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
        return true;
    });
}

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

SDL_Texture* SdlFrontend::TextTexture(const std::string& text, int size, int wrap, int& w, int& h) {
    auto key = std::make_tuple(text, size, wrap);
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        w = it->second.w;
        h = it->second.h;
        return it->second.texture;
    }
    _TTF_Font*& font = fonts_[size];
    if (!font) {
        const char* path = std::getenv("PIZZACAB_FONT");
        font = TTF_OpenFont(path && *path ? path : kDefaultFont, size);
        if (!font) return nullptr;
    }
    // Wrapped to the label's width, so that a long line of the call stays in its box.
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrap));
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    w = surface->w;
    h = surface->h;
    SDL_FreeSurface(surface);
    texts_[key] = {texture, w, h, frame_};
    return texture;
}

SDL_Texture* SdlFrontend::SpriteTexture(const std::shared_ptr<const Sprite>& sprite) {
    if (auto it = sprites_.find(sprite->id()); it != sprites_.end()) return it->second.texture;
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, sprite->width(), sprite->height());
    if (texture && SDL_UpdateTexture(texture, nullptr, sprite->rgba().data(), sprite->width() * 4) != 0) {
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        // Pictures are shown larger or smaller than they are: smooth, not blocky.
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    } else {
        SDL_Log("cannot make a texture for a %d x %d sprite: %s", sprite->width(), sprite->height(), SDL_GetError());
    }
    sprites_[sprite->id()] = {sprite, texture};
    return texture;
}

void SdlFrontend::DrawCanvas(Engine& engine) {
    int ox, oy;
    float scale;
    Layout(ox, oy, scale);
    Button* focused = focus_.Current(engine);
    Button* hovered = engine.ui().ButtonAt(engine.input().pointerPosition());
    bool drivingButtonsShown = touchControls_.shown();
    const std::vector<const UiWidget*>& widgets = engine.ui().Widgets();
    // The city map steps aside from the target and hides under dialogs (see MapPainter::Place).
    float tx = 0, ty = 0;
    bool hasTarget = world_->targetArrow().Target(tx, ty);
    Vec2 target{(tx - ox) / scale, (ty - oy) / scale};
    CanvasRect mapPlace;
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        const UiWidget* widget = widgets[i];
        if (!drivingButtonsShown && TouchControls::IsDrivingButton(*widget)) continue;
        if (widget->cityMap && !MapPainter::Place(engine, widgets, i, hasTarget ? &target : nullptr, mapPlace)) continue;
        SceneNode* node = widget->node;
        CanvasRect r = widget->cityMap ? mapPlace : UiRect::RectOf(*node);
        float x = ox + r.min.x * scale, y = oy + r.min.y * scale, w = r.size.x * scale, h = r.size.y * scale;
        if (const Image* image = widget->image; image && image->enabled && !widget->isCanvas()) {
            Color c = image->color;
            if (const Button* b = widget->button) {
                // A button that cannot be pressed is darker, not see-through: nothing behind it
                // (the showroom's car, another card) shows through a locked tile.
                float k = !b->interactable ? 0.45f : b->pressed() ? 0.7f : b == hovered ? 1.12f : 1.0f;
                c = {c.r * k, c.g * k, c.b * k, c.a};
            }
            float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
            if (image->track.a > 0) FillRect(renderer_, x, y, w, h, ToSdl(image->track, image->opacity()));
            if (!image->sprite) {
                FillRect(renderer_, x, y, w * fill, h, ToSdl(c, image->opacity()));
            } else if (SDL_Texture* t = SpriteTexture(image->sprite); t && fill > 0) {
                // The colour tints the picture and the opacity fades it; a partial fill shows
                // the left part of the picture, not the whole of it squeezed.
                SDL_Color tint = ToSdl(c, image->opacity());
                SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
                SDL_SetTextureAlphaMod(t, tint.a);
                SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(image->sprite->width() * fill))), image->sprite->height()};
                SDL_FRect dst{x, y, w * fill, h};
                SDL_RenderCopyF(renderer_, t, &src, &dst);
            }
        }
        // The map goes over its backdrop, under the node's label and anything later.
        if (widget->cityMap) map_.Draw(renderer_, engine, *widget->cityMap, x, y, w, h);
        if (focused && node == &focused->node()) {
            SDL_Color ring{255, 255, 255, 255};
            float t = std::max(2.0f, 4 * scale);
            FillRect(renderer_, x - t, y - t, w + 2 * t, t, ring);
            FillRect(renderer_, x - t, y + h, w + 2 * t, t, ring);
            FillRect(renderer_, x - t, y, t, h, ring);
            FillRect(renderer_, x + w, y, t, h, ring);
        }
        if (const Slider* slider = widget->slider) {
            FillRect(renderer_, x, y + h * 0.4f, w, h * 0.2f, SDL_Color{40, 44, 52, 255});
            FillRect(renderer_, x, y + h * 0.4f, w * slider->normalizedValue(), h * 0.2f, SDL_Color{255, 205, 30, 255});
            if (slider->handle) {
                FillRect(renderer_, x + w * slider->normalizedValue() - h * 0.3f, y + h * 0.2f, h * 0.6f, h * 0.6f,
                         SDL_Color{240, 240, 240, 255});
            }
        }
        if (const Text* text = widget->text; text && text->enabled && !text->text.empty()) {
            int tw = 0, th = 0;
            int px = std::max(6, static_cast<int>(text->fontSize * scale));
            if (SDL_Texture* t = TextTexture(text->text, px, std::max(1, static_cast<int>(w)), tw, th)) {
                SDL_Color c = ToSdl(text->color);
                SDL_SetTextureColorMod(t, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(t, c.a);
                float tx = text->alignment == Text::Align::Left ? x : text->alignment == Text::Align::Right ? x + w - tw : x + (w - tw) / 2;
                SDL_FRect dst{tx, y + (h - th) / 2, static_cast<float>(tw), static_cast<float>(th)};
                SDL_RenderCopyF(renderer_, t, nullptr, &dst);
            }
        }
    }
}
