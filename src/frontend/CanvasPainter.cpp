#include "frontend/CanvasPainter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "frontend/detail/Draw.h"
#include "platform/Engine.h"
#include "platform/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/CityMap.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchControls.h"
#include "platform/ui/UiRect.h"

using namespace draw;

namespace {

// Frames a text's texture is kept unused, so that a changing label does not pile them up.
constexpr int kTextFramesKept = 120;

// Whether a rect on the canvas spans the whole 1280 x 720 of it.
bool CoversCanvas(const CanvasRect& r) {
    return r.min.x <= 0 && r.min.y <= 0 && r.min.x + r.size.x >= 1280 && r.min.y + r.size.y >= 720;
}

}  // namespace

// Out of line, as the map painter's points are SDL's and the header only names them.
CanvasPainter::CanvasPainter(SDL_Renderer* renderer) : renderer_(renderer) {}

CanvasPainter::~CanvasPainter() {
    for (auto& [key, text] : texts_) SDL_DestroyTexture(text.texture);
    for (auto& [id, cached] : sprites_) {
        if (cached.texture) SDL_DestroyTexture(cached.texture);
    }
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
}

void CanvasPainter::EndFrame(int frame) {
    std::erase_if(texts_, [frame](auto& entry) {
        if (frame - entry.second.lastUsed < kTextFramesKept) return false;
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

int CanvasPainter::FontPixels(int fontSize, float scale) { return std::max(6, static_cast<int>(fontSize * scale)); }

Vec2 CanvasPainter::TextSize(const std::string& text, int fontSize, float width, float scale) {
    int w = 0, h = 0;
    // The lines' alignment moves them within the texture, never its size.
    if (!TextTexture(text, FontPixels(fontSize, scale), std::max(1, static_cast<int>(width * scale)), Text::Align::Left, w, h)) return {};
    return {static_cast<float>(w), static_cast<float>(h)};
}

SDL_Texture* CanvasPainter::TextTexture(const std::string& text, int size, int wrap, Text::Align align, int& w, int& h) {
    auto key = std::make_tuple(text, size, wrap, align);
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        w = it->second.w;
        h = it->second.h;
        return it->second.texture;
    }
    _TTF_Font*& font = fonts_[size];
    if (!font) {
        font = TTF_OpenFont(FontPath(), size);
        if (!font) return nullptr;
    }
    // Wrapped to the label's width, so that a long line of the call stays in its box. The lines
    // of a text of several take the label's alignment within that width: a centred summary of
    // two lines is centred line by line, clear of the marks at the ends of its well.
    TTF_SetFontWrappedAlign(font, align == Text::Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == Text::Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrap));
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    w = surface->w;
    h = surface->h;
    SDL_FreeSurface(surface);
    texts_[key] = {texture, w, h, frame_};
    return texture;
}

void CanvasPainter::DrawBanner(const std::string& text, int x, int y, float scale) {
    // Small, and low between the driving buttons, over the road: clear of the coins, the timer
    // and the map at the top, and of the ad banner under it (canvas pixels).
    // kRoom is the gap between the driving buttons (x 310 to 970), less a margin: a longer line
    // (a long replay's times) is written smaller rather than over the buttons.
    constexpr int kBannerFontPx = 20, kSmallestFontPx = 12;
    constexpr float kPad = 10, kBottom = 660, kRoom = 640;
    int tw = 0, th = 0;
    SDL_Texture* t = TextTexture(text, FontPixels(kBannerFontPx, scale), 100000, Text::Align::Left, tw, th);
    if (!t) return;
    if (float room = (kRoom - 2 * kPad) * scale; static_cast<float>(tw) > room) {
        int fits = std::max(kSmallestFontPx, static_cast<int>(kBannerFontPx * room / static_cast<float>(tw)));
        t = TextTexture(text, FontPixels(fits, scale), 100000, Text::Align::Left, tw, th);
        if (!t) return;
    }
    float w = static_cast<float>(tw) + 2 * kPad * scale, h = static_cast<float>(th) + kPad * scale;
    float bx = static_cast<float>(x) + (1280 * scale - w) / 2, by = static_cast<float>(y) + kBottom * scale - h;
    FillRect(renderer_, bx, by, w, h, SDL_Color{20, 22, 28, 220});
    SDL_FRect dst{bx + kPad * scale, by + kPad * scale / 2, static_cast<float>(tw), static_cast<float>(th)};
    SDL_RenderCopyF(renderer_, t, nullptr, &dst);
}

SDL_Texture* CanvasPainter::SpriteTexture(const std::shared_ptr<const Sprite>& sprite) {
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

void CanvasPainter::Draw(Engine& engine, int ox, int oy, float scale, const Vec2* target, int frame) {
    frame_ = frame;
    Button* focused = engine.playerInput().highlighted();
    Button* hovered = engine.ui().ButtonAt(engine.input().pointerPosition());
    bool drivingButtonsShown = engine.playerInput().touchControlsShown();
    const std::vector<const UiWidget*>& widgets = engine.ui().Widgets();
    // The city map steps aside from the target and hides under dialogs (see MapPainter::Place).
    CanvasRect mapPlace;
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        const UiWidget* widget = widgets[i];
        if (!drivingButtonsShown && TouchControls::IsDrivingButton(*widget)) continue;
        if (widget->cityMap && !MapPainter::Place(engine, widgets, i, target, mapPlace)) continue;
        SceneNode* node = widget->node;
        CanvasRect r = widget->cityMap ? mapPlace : UiRect::RectOf(*node);
        float x = ox + r.min.x * scale, y = oy + r.min.y * scale, w = r.size.x * scale, h = r.size.y * scale;
        if (const Image* image = widget->image; image && image->enabled && !widget->isCanvas()) {
            Color c = image->color;
            bool chosen = false;
            if (const Button* b = widget->button) {
                // A button that cannot be pressed is darker, not see-through: nothing behind it
                // (the showroom's car, another card) shows through a locked tile. The choice in
                // use is the exception: it shows in the game's yellow, ringed.
                chosen = b->choice && !b->interactable;
                float k = chosen ? 1.0f : !b->interactable ? 0.45f : b->pressed() ? 0.7f : b == hovered ? 1.12f : 1.0f;
                if (chosen) c = {1, 0.8f, 0.1f, c.a};
                c = {c.r * k, c.g * k, c.b * k, c.a};
            }
            float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
            if (image->track.a > 0) FillRect(renderer_, x, y, w, h, ToSdl(image->track, image->opacity()));
            if (!image->sprite && !widget->button && fill >= 1 && CoversCanvas(r)) {
                // A plain colour over the whole canvas is a shade or a screen's backdrop: it
                // covers the letterbox bars too, so that a window narrower than 16:9 shows no
                // bright strip of the city above and below a paused or failed level's card.
                int ww = 0, wh = 0;
                SDL_GetRendererOutputSize(renderer_, &ww, &wh);
                FillRect(renderer_, 0, 0, static_cast<float>(ww), static_cast<float>(wh), ToSdl(c, image->opacity()));
            } else if (!image->sprite) {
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
            if (chosen) {
                float t = std::max(2.0f, 3 * scale);
                SDL_Color ring{255, 255, 255, 255};
                FillRect(renderer_, x, y, w, t, ring);
                FillRect(renderer_, x, y + h - t, w, t, ring);
                FillRect(renderer_, x, y + t, t, h - 2 * t, ring);
                FillRect(renderer_, x + w - t, y + t, t, h - 2 * t, ring);
            }
        }
        // The map goes over its backdrop, under the node's label and anything later.
        if (widget->cityMap) map_.Draw(renderer_, engine, *widget->cityMap, x, y, w, h);
        if (focused && node == &focused->node()) {
            // A dark ring round the button, then a white one: the white shows on the dark cards,
            // the dark on a light button (Controls, an ad's Close) and on the bright world.
            float t = std::max(2.0f, 4 * scale);
            auto ring = [&](float inset, SDL_Color c) {
                float rx = x - inset - t, ry = y - inset - t, rw = w + 2 * (inset + t), rh = h + 2 * (inset + t);
                FillRect(renderer_, rx, ry, rw, t, c);
                FillRect(renderer_, rx, ry + rh - t, rw, t, c);
                FillRect(renderer_, rx, ry + t, t, rh - 2 * t, c);
                FillRect(renderer_, rx + rw - t, ry + t, t, rh - 2 * t, c);
            };
            ring(0, SDL_Color{20, 22, 28, 255});
            ring(t, SDL_Color{255, 255, 255, 255});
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
            if (SDL_Texture* t = TextTexture(text->text, FontPixels(text->fontSize, scale), std::max(1, static_cast<int>(w)), text->alignment, tw, th)) {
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
