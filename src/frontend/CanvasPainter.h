#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>

#include "frontend/MapPainter.h"
#include "platform/Vec3.h"
#include "platform/ui/Text.h"

class Engine;
class Sprite;
struct SDL_Renderer;
struct SDL_Texture;
struct _TTF_Font;

// Draws the UI canvas over the world: every widget of UiSystem::Widgets(), back to front (images
// and sprites, the city map, sliders, text), the keys' highlight round its button, and the
// driving buttons only while the touch controls show (PlayerInput). It keeps a texture for each
// text and sprite it drew, freed once unused.
class CanvasPainter {
public:
    explicit CanvasPainter(SDL_Renderer* renderer);
    // Frees its textures and fonts: before the renderer goes, while TTF still runs.
    ~CanvasPainter();
    CanvasPainter(const CanvasPainter&) = delete;
    CanvasPainter& operator=(const CanvasPainter&) = delete;

    // The 1280 x 720 canvas at (x, y) of the window, `scale` window pixels to a canvas pixel.
    // `target`, in canvas pixels (null for none), is where the nearest target stands on screen:
    // the city map steps aside from it. `frame` counts the frames drawn.
    void Draw(Engine& engine, int x, int y, float scale, const Vec2* target, int frame);
    // A line of the window's own over everything, low in the canvas's middle: a replay's speed
    // or pause. It is no node of the game, so no tap, script or rule sees it.
    void DrawBanner(const std::string& text, int x, int y, float scale);
    // At the end of a drawn frame: frees the textures of texts unused for a while and of sprites
    // that died.
    void EndFrame(int frame);
    // The textures held for sprites: one for each live sprite drawn so far.
    std::size_t spriteTextureCount() const { return sprites_.size(); }
    // The window pixels a label's text takes, drawn at `scale` into a rect `width` canvas pixels
    // wide as Draw draws it (wrapped to the width); zero when the font cannot be opened.
    Vec2 TextSize(const std::string& text, int fontSize, float width, float scale);

private:
    // A label's font size in window pixels at `scale`, never too small to read.
    static int FontPixels(int fontSize, float scale);
    SDL_Texture* TextTexture(const std::string& text, int size, int wrap, Text::Align align, int& w, int& h);
    SDL_Texture* SpriteTexture(const std::shared_ptr<const Sprite>& sprite);

    SDL_Renderer* renderer_;
    int frame_ = 0;
    std::map<int, _TTF_Font*> fonts_;
    struct CachedText {
        SDL_Texture* texture;
        int w, h;
        int lastUsed;
    };
    std::map<std::tuple<std::string, int, int, Text::Align>, CachedText> texts_;
    struct CachedSprite {
        std::weak_ptr<const Sprite> sprite;  // expired: the texture is freed at the end of the frame
        SDL_Texture* texture;                // null when SDL could not make it; not tried again
    };
    std::unordered_map<std::uint64_t, CachedSprite> sprites_;  // by Sprite::id()
    MapPainter map_;
};
