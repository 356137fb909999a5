/*
 * Paints sprites into SDL textures on demand and hands the same texture back while the key built
 * from sprite and scale step matches. BeginFrame must come before a frame's lookups: it refills
 * the pixel budget that Get spends and sets the frame number Get stamps on each texture it
 * returns. The periodic sweep goes by that stamp. The cache owns the textures, so a caller must
 * not destroy one or keep it past the next BeginFrame.
 */
#include "frontend/SpriteCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kMaxScale = 64, kMinScale = 4;  // pixels a metre
constexpr long kPixelsPerFrame = 250'000;       // a screenful of new sprites takes a few frames, none stalls
constexpr int kKeepFrames = 600;                // a texture not drawn for 10 s at 60 Hz is let go

// Twice the base-2 logarithm, rounded up: 20 gives 8.64, so step 9, which is painted at 2^4.5 =
// 22.6. The small subtraction keeps a scale right on a step, such as 32, from slipping to the
// next.
int Step(float pixelsPerMetre) {
    float ppm = std::clamp(pixelsPerMetre, kMinScale, kMaxScale);
    return static_cast<int>(std::ceil(std::log2(ppm) * 2 - 1e-4f));
}

std::uint32_t Pack(art::Rgba c) {
    auto ch = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    return ch(c.r) << 24 | ch(c.g) << 16 | ch(c.b) << 8 | ch(c.a);
}

}  // namespace

SpriteCache::~SpriteCache() {
    for (auto& [key, entry] : textures_) SDL_DestroyTexture(entry.texture);
}

float SpriteCache::PaintedScale(float pixelsPerMetre) { return std::min(kMaxScale, std::exp2(static_cast<float>(Step(pixelsPerMetre)) / 2)); }

void SpriteCache::BeginFrame(int frame) {
    frame_ = frame;
    budget_ = kPixelsPerFrame;
    // A texture last drawn at frame 0 survives the sweep at 600, as the test is strict, and goes
    // at 720.
    if (frame % 120 != 0) return;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame - it->second.lastUsed > kKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

SDL_Texture* SpriteCache::Get(SDL_Renderer* renderer, const art::Sprite& s, float pixelsPerMetre) {
    if (renderer != renderer_) {  // textures belong to the renderer that made them
        for (auto& [key, entry] : textures_) SDL_DestroyTexture(entry.texture);
        textures_.clear();
        renderer_ = renderer;
    }
    int step = Step(pixelsPerMetre);
    Key key{static_cast<int>(s.picture), s.variant, Pack(s.paint), s.frame, static_cast<int>(std::lround(s.sizeX * 100)),
            static_cast<int>(std::lround(s.sizeY * 100)), step};
    if (auto it = textures_.find(key); it != textures_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    // Only what is left counts, not the sprite's size: the last one painted may take the budget
    // below zero.
    if (budget_ <= 0) return nullptr;
    art::Canvas canvas = art::Paint(s, PaintedScale(pixelsPerMetre));
    budget_ -= static_cast<long>(canvas.width()) * canvas.height();
    std::vector<std::uint8_t> pixels = canvas.Pixels();
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, canvas.width(), canvas.height());
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture, nullptr, pixels.data(), canvas.width() * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    textures_[key] = {texture, frame_};
    return texture;
}
