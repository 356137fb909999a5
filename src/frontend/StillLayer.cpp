/*
 * Keeps drawn ground in a render-target texture and decides each frame whether it can be reused.
 * Begin compares the frame's key with the previous frame's and with the held one: a new key is
 * drawn straight, the same key a second time in a row is recorded, and after a complete recording
 * it is copied. After Record the caller must draw the ground and call EndRecord before drawing
 * anything meant for the window, since the renderer points at the texture until then.
 */
#include "frontend/StillLayer.h"

#include <cstring>

#include "platform/SceneNode.h"
#include "platform/Shape.h"

namespace {

// FNV-1a over the bytes of each value: the same view and ground give the same number.
class KeyHash {
public:
    template <typename T>
    void Add(const T& value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) hash_ = (hash_ ^ b) * 1099511628211ull;
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace

StillLayer::~StillLayer() {
    if (texture_) SDL_DestroyTexture(texture_);
}

std::uint64_t StillLayer::KeyOf(const draw::View& view, float width, float height, int quality, const std::vector<const Shape*>& ground) {
    KeyHash h;
    for (float f : {view.cx, view.cy, view.ppm, view.sinY, view.cosY, view.centre.x, view.centre.y, view.centre.z, width, height}) h.Add(f);
    h.Add(quality);
    // The shapes' order and addresses count too, and floats go in by their bits, so the slightest
    // move gives a new key.
    for (const Shape* s : ground) {
        const SceneNode& n = s->node();
        Vec3 p = n.position();
        Quat q = n.rotation();
        h.Add(s);
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s->size.x, s->size.z, s->offset.x, s->offset.z, s->color.r, s->color.g,
                        s->color.b, s->color.a}) {
            h.Add(f);
        }
        h.Add(s->kind);
        h.Add(s->layer);
        h.Add(s->art);
        h.Add(s->variant);
    }
    return h.value();
}

StillLayer::Step StillLayer::Begin(SDL_Renderer* renderer, std::uint64_t key, int width, int height) {
    bool steady = key == lastKey_;
    // Stored before any return, so that the next frame has this one to compare with whichever path
    // is taken.
    lastKey_ = key;
    if (held_ && key == heldKey_ && width == width_ && height == height_) {
        Copy(renderer);
        return Step::Copied;
    }
    if (!steady) return Step::Straight;
    if (!texture_ || width != width_ || height != height_) {
        if (texture_) SDL_DestroyTexture(texture_);
        held_ = false;
        texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!texture_) return Step::Straight;
        width_ = width;
        height_ = height;
        // Copied one to one: nearest, so the copy is the pixels drawn.
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    }
    if (SDL_SetRenderTarget(renderer, texture_) != 0) return Step::Straight;
    SDL_SetRenderDrawColor(renderer, draw::kBackdrop.r, draw::kBackdrop.g, draw::kBackdrop.b, 255);
    SDL_RenderClear(renderer);
    heldKey_ = key;
    return Step::Record;
}

// The target goes back to the window first, since a texture must not be copied while it is being
// drawn into. An incomplete layer is still shown this frame, but with held_ false the next Begin
// with the same key records again.
void StillLayer::EndRecord(SDL_Renderer* renderer, bool complete) {
    SDL_SetRenderTarget(renderer, nullptr);
    held_ = complete;
    Copy(renderer);
}

void StillLayer::Copy(SDL_Renderer* renderer) {
    SDL_Rect all{0, 0, width_, height_};
    SDL_RenderCopy(renderer, texture_, nullptr, &all);
}
