#pragma once

#include <cstdint>
#include <map>
#include <tuple>

#include "frontend/art/SpritePainter.h"

struct SDL_Renderer;
struct SDL_Texture;

// The painter's pictures as textures, each painted once for its sprite and scale and kept while
// it is drawn. A scale is rounded up to a step of a half octave (so a texture is never stretched
// by more than that, and a zoom repaints a handful of times), capped at 64 pixels a metre. A frame
// paints a limited number of pixels; a sprite past that is drawn plain until a later frame.
class SpriteCache {
public:
    ~SpriteCache();

    // Starts a drawn frame: the painting budget refills, and textures unused for a while go.
    void BeginFrame(int frame);
    // The texture of a sprite at a scale, or null while this frame's budget is spent.
    SDL_Texture* Get(SDL_Renderer* renderer, const art::Sprite& sprite, float pixelsPerMetre);
    // The scale a sprite is painted at for a view of pixelsPerMetre.
    static float PaintedScale(float pixelsPerMetre);

private:
    using Key = std::tuple<int, int, std::uint32_t, int, int, int, int>;  // picture, variant, paint, frame, size x and y (cm), scale step
    struct Entry {
        SDL_Texture* texture = nullptr;
        int lastUsed = 0;
    };

    std::map<Key, Entry> textures_;
    SDL_Renderer* renderer_ = nullptr;
    int frame_ = 0;
    long budget_ = 0;  // pixels left to paint this frame
};
