#include "frontend/GroundTiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "frontend/SpriteCache.h"
#include "frontend/detail/GeometryBatch.h"
#include "platform/SceneNode.h"
#include "platform/Shape.h"

namespace {

constexpr int kSlot = 256;                  // pixels of a slot in the atlas
constexpr int kBorder = 1;                  // pixels painted beyond a tile's edge, so filtering never reads a neighbour's slot
constexpr int kTile = kSlot - 2 * kBorder;  // pixels of ground a tile holds across
constexpr int kAtlasW = 2048, kAtlasH = 4096;  // pixels: 8 x 16 slots of 4 bytes a pixel, 32 MB
constexpr int kSlotsAcross = kAtlasW / kSlot, kSlots = kSlotsAcross * (kAtlasH / kSlot);
constexpr int kTilesPerFrame = 4;  // painted at most a frame: about a millisecond on the software renderer
constexpr int kKeepFrames = 600;   // a tile unused for 10 s at 60 Hz gives its slot back
constexpr float kReachPad = 0.5f;  // metres round a shape's bound: its pixels' rounding and a tile's border

// A 64-bit FNV-1a over words: the same shapes in the same order give the same key.
class Mix {
public:
    explicit Mix(std::uint64_t start = 14695981039346656037ull) : hash_(start) {}
    void Add(std::uint64_t word) { hash_ = (hash_ ^ word) * 1099511628211ull; }
    void Add(float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        Add(static_cast<std::uint64_t>(bits));
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_;
};

std::uint64_t KeyOf(int step, int i, int j) {
    constexpr std::int64_t kOffset = 1 << 27;
    return static_cast<std::uint64_t>(step) << 56 | static_cast<std::uint64_t>(i + kOffset) << 28 | static_cast<std::uint64_t>(j + kOffset);
}

float TileMetres(int step) { return static_cast<float>(kTile) / SpriteCache::ScaleOfStep(step); }

SDL_Rect SlotRect(int slot) { return {slot % kSlotsAcross * kSlot, slot / kSlotsAcross * kSlot, kSlot, kSlot}; }

}  // namespace

GroundTiles::~GroundTiles() {
    if (atlas_) SDL_DestroyTexture(atlas_);
}

bool GroundTiles::EnsureAtlas(SDL_Renderer* renderer) {
    if (atlas_ && renderer == renderer_) return true;
    if (renderer_) return false;  // the atlas belongs to the first renderer; another draws straight
    renderer_ = renderer;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_TARGETTEXTURE)) return false;
    if ((info.max_texture_width && info.max_texture_width < kAtlasW) || (info.max_texture_height && info.max_texture_height < kAtlasH)) return false;
    atlas_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kAtlasW, kAtlasH);
    if (!atlas_) return false;
    SDL_SetTextureBlendMode(atlas_, SDL_BLENDMODE_NONE);
    // OpenGL filters between a tile's pixels; the software renderer samples the nearest.
    SDL_SetTextureScaleMode(atlas_, draw::DrawsInSoftware(renderer) ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    for (int slot = kSlots - 1; slot >= 0; --slot) freeSlots_.push_back(slot);
    return true;
}

// The tiles of a step that reach into the viewport, and a ring of one tile round them, each
// with the key of the ground shapes that reach into it.
void GroundTiles::Want(int step, const draw::View& view, float width, float height, int quality) {
    float size = TileMetres(step);
    float halfRight = width / 2 / view.ppm, halfUp = height / 2 / view.ppm;
    // The view's axes on the ground (x, z): its right and its up.
    float rx = view.cosY, rz = -view.sinY, ux = view.sinY, uz = view.cosY;
    float ring = size;
    float ex = (halfRight + ring) * std::abs(rx) + (halfUp + ring) * std::abs(ux);
    float ez = (halfRight + ring) * std::abs(rz) + (halfUp + ring) * std::abs(uz);
    int i0 = static_cast<int>(std::floor((view.centre.x - ex) / size)), i1 = static_cast<int>(std::floor((view.centre.x + ex) / size));
    int j0 = static_cast<int>(std::floor((view.centre.z - ez) / size)), j1 = static_cast<int>(std::floor((view.centre.z + ez) / size));
    int across = i1 - i0 + 1;
    std::vector<int> grid(static_cast<std::size_t>(across * (j1 - j0 + 1)), -1);
    // A tile's half diagonal measured along each of the view's axes.
    float spreadR = size / 2 * (std::abs(rx) + std::abs(rz)), spreadU = size / 2 * (std::abs(ux) + std::abs(uz));
    Mix start;
    start.Add(static_cast<std::uint64_t>(quality));
    start.Add(static_cast<std::uint64_t>(step));
    for (int j = j0; j <= j1; ++j) {
        for (int i = i0; i <= i1; ++i) {
            float dx = (static_cast<float>(i) + 0.5f) * size - view.centre.x, dz = (static_cast<float>(j) + 0.5f) * size - view.centre.z;
            float alongR = std::abs(dx * rx + dz * rz), alongU = std::abs(dx * ux + dz * uz);
            if (alongR > halfRight + ring + spreadR || alongU > halfUp + ring + spreadU) continue;
            bool inView = alongR <= halfRight + spreadR && alongU <= halfUp + spreadU;
            grid[static_cast<std::size_t>((j - j0) * across + (i - i0))] = static_cast<int>(wanted_.size());
            wanted_.push_back({KeyOf(step, i, j), step, i, j, inView, start.value()});
        }
    }
    for (const Bound& b : bounds_) {
        int bi0 = std::max(i0, static_cast<int>(std::floor(b.x0 / size))), bi1 = std::min(i1, static_cast<int>(std::floor(b.x1 / size)));
        int bj0 = std::max(j0, static_cast<int>(std::floor(b.z0 / size))), bj1 = std::min(j1, static_cast<int>(std::floor(b.z1 / size)));
        for (int j = bj0; j <= bj1; ++j) {
            for (int i = bi0; i <= bi1; ++i) {
                int at = grid[static_cast<std::size_t>((j - j0) * across + (i - i0))];
                if (at < 0) continue;
                Mix m(wanted_[static_cast<std::size_t>(at)].content);
                m.Add(b.hash);
                wanted_[static_cast<std::size_t>(at)].content = m.value();
            }
        }
    }
}

bool GroundTiles::Ready(const Wanted& w) const {
    auto it = tiles_.find(w.key);
    return it != tiles_.end() && it->second.painted && it->second.content == w.content;
}

// A free slot, or the one of the tile unused longest (never one this frame uses); -1 if none.
int GroundTiles::FreeSlot() {
    if (!freeSlots_.empty()) {
        int slot = freeSlots_.back();
        freeSlots_.pop_back();
        return slot;
    }
    auto oldest = tiles_.end();
    for (auto it = tiles_.begin(); it != tiles_.end(); ++it) {
        if (it->second.lastUsed < frame_ && (oldest == tiles_.end() || it->second.lastUsed < oldest->second.lastUsed)) oldest = it;
    }
    if (oldest == tiles_.end()) return -1;
    int slot = oldest->second.slot;
    tiles_.erase(oldest);
    return slot;
}

void GroundTiles::PaintTiles(SDL_Renderer* renderer, const std::vector<const Wanted*>& queue, const Painter& paint) {
    if (queue.empty()) return;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    if (SDL_SetRenderTarget(renderer, atlas_) != 0) return;
    std::vector<const Shape*> inTile;
    for (const Wanted* w : queue) {
        auto it = tiles_.find(w->key);
        if (it == tiles_.end()) {
            int slot = FreeSlot();
            if (slot < 0) break;
            it = tiles_.emplace(w->key, Tile{slot, 0, frame_, false}).first;
        }
        Tile& tile = it->second;
        float size = TileMetres(w->step), scale = SpriteCache::ScaleOfStep(w->step);
        float x0 = static_cast<float>(w->i) * size, z0 = static_cast<float>(w->j) * size;
        float pad = static_cast<float>(kBorder) / scale;
        inTile.clear();
        for (std::size_t k = 0; k < bounds_.size(); ++k) {
            const Bound& b = bounds_[k];
            if (b.x1 < x0 - pad || b.z1 < z0 - pad || b.x0 > x0 + size + pad || b.z0 > z0 + size + pad) continue;
            inTile.push_back((*around_)[k]);
        }
        SDL_Rect slot = SlotRect(tile.slot);
        SDL_RenderSetClipRect(renderer, &slot);
        draw::FillRect(renderer, static_cast<float>(slot.x), static_cast<float>(slot.y), kSlot, kSlot, draw::kBackdrop);
        // North up: the tile's middle at the slot's, its x to the right and its z up.
        draw::View at{static_cast<float>(slot.x) + kSlot / 2.0f, static_cast<float>(slot.y) + kSlot / 2.0f, scale, 0, 1,
                      Vec3{x0 + size / 2, 0, z0 + size / 2}};
        tile.painted = paint(at, kSlot, kSlot, inTile);
        tile.content = w->content;
        tile.lastUsed = frame_;
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderTarget(renderer, previous);
}

// Draws the painted tiles of a step that reach into the viewport, and the ground straight over
// the rectangle of the screen where tiles are missing; false if none was drawn from a tile.
bool GroundTiles::DrawTiles(SDL_Renderer* renderer, int step, const draw::View& view, float width, float height,
                            const std::vector<const Shape*>& seen, const Painter& paint) {
    draw::GeometryBatch batch;
    batch.Begin(renderer);
    float size = TileMetres(step);
    float missX0 = width, missY0 = height, missX1 = 0, missY1 = 0;
    bool anyTile = false;
    for (const Wanted& w : wanted_) {
        if (w.step != step || !w.inView) continue;
        float x0 = static_cast<float>(w.i) * size, x1 = static_cast<float>(w.i + 1) * size;
        float z0 = static_cast<float>(w.j) * size, z1 = static_cast<float>(w.j + 1) * size;
        // The picture's top left is the tile's north-west corner.
        const SDL_FPoint corners[4] = {view.ToScreen({x0, 0, z1}), view.ToScreen({x1, 0, z1}), view.ToScreen({x1, 0, z0}), view.ToScreen({x0, 0, z0})};
        if (!Ready(w)) {
            for (const SDL_FPoint& c : corners) {
                missX0 = std::min(missX0, c.x), missY0 = std::min(missY0, c.y);
                missX1 = std::max(missX1, c.x), missY1 = std::max(missY1, c.y);
            }
            continue;
        }
        anyTile = true;
        SDL_Rect slot = SlotRect(tiles_.at(w.key).slot);
        constexpr float kShareX = 1.0f / kAtlasW, kShareY = 1.0f / kAtlasH;
        SDL_FRect part{static_cast<float>(slot.x + kBorder) * kShareX, static_cast<float>(slot.y + kBorder) * kShareY, kTile * kShareX, kTile * kShareY};
        batch.Quad(atlas_, corners, part);
    }
    batch.Flush();
    if (missX1 > missX0 && missY1 > missY0) {
        SDL_Rect clip{std::max(0, static_cast<int>(std::floor(missX0)) - 1), std::max(0, static_cast<int>(std::floor(missY0)) - 1), 0, 0};
        clip.w = std::min(static_cast<int>(width), static_cast<int>(std::ceil(missX1)) + 1) - clip.x;
        clip.h = std::min(static_cast<int>(height), static_cast<int>(std::ceil(missY1)) + 1) - clip.y;
        if (clip.w > 0 && clip.h > 0) {
            SDL_RenderSetClipRect(renderer, &clip);
            // Tiles drawn under the rectangle are covered; the caller cleared the rest.
            if (anyTile) draw::FillRect(renderer, static_cast<float>(clip.x), static_cast<float>(clip.y), static_cast<float>(clip.w), static_cast<float>(clip.h), draw::kBackdrop);
            paint(view, width, height, seen);
            SDL_RenderSetClipRect(renderer, nullptr);
        }
    }
    return anyTile;
}

void GroundTiles::Draw(SDL_Renderer* renderer, const draw::View& view, float width, float height, int quality,
                       const std::vector<const Shape*>& around, const std::vector<const Shape*>& seen, const Painter& paint) {
    ++frame_;
    bool zoomingIn = view.ppm > lastScale_ * 1.0001f;
    lastScale_ = view.ppm;
    // Finer than the finest step, a tile would be stretched: the ground is drawn straight.
    if (view.ppm > SpriteCache::kMaxScale || !EnsureAtlas(renderer)) {
        paint(view, width, height, seen);
        lastStep_ = -1;
        return;
    }
    bounds_.clear();
    for (const Shape* s : around) {
        const SceneNode& n = s->node();
        Vec3 p = n.position();
        Quat q = n.rotation();
        Vec3 c = p + q * s->offset;
        float r = (s->kind == Shape::Kind::Box ? std::hypot(s->size.x, s->size.z) : s->size.x) / 2 + kReachPad;
        Mix m;
        m.Add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(s)));
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s->size.x, s->size.z, s->offset.x, s->offset.z, s->color.r, s->color.g, s->color.b, s->color.a}) m.Add(f);
        m.Add(static_cast<std::uint64_t>(s->kind) << 48 | static_cast<std::uint64_t>(s->layer) << 32 | static_cast<std::uint64_t>(s->art) << 16 |
              static_cast<std::uint64_t>(static_cast<std::uint16_t>(s->variant)));
        bounds_.push_back({c.x - r, c.z - r, c.x + r, c.z + r, m.value()});
    }
    around_ = &around;

    int step = SpriteCache::ScaleStep(view.ppm);
    int finer = SpriteCache::ScaleOfStep(step + 1) > SpriteCache::ScaleOfStep(step) ? step + 1 : -1;
    wanted_.clear();
    Want(step, view, width, height, quality);
    if (finer >= 0) Want(finer, view, width, height, quality);
    for (const Wanted& w : wanted_) {
        if (auto it = tiles_.find(w.key); it != tiles_.end()) it->second.lastUsed = frame_;
    }

    // What to paint, most wanted first: while the view zooms out past a step, the finer tiles
    // it was drawn from stay whole until the new step's are painted; then the view's own step,
    // its ring, and, zooming in, the finer step the view is about to need.
    std::vector<const Wanted*> queue;
    auto add = [&](int from, bool inView) {
        std::size_t first = queue.size();
        for (const Wanted& w : wanted_) {
            if (w.step == from && w.inView == inView && !Ready(w)) queue.push_back(&w);
        }
        auto distance = [&](const Wanted* w) {
            float size = TileMetres(w->step);
            return std::hypot((static_cast<float>(w->i) + 0.5f) * size - view.centre.x, (static_cast<float>(w->j) + 0.5f) * size - view.centre.z);
        };
        std::sort(queue.begin() + static_cast<std::ptrdiff_t>(first), queue.end(), [&](const Wanted* a, const Wanted* b) { return distance(a) < distance(b); });
    };
    bool keepFiner = finer >= 0 && lastStep_ == finer;
    if (keepFiner) add(finer, true);
    add(step, true);
    add(step, false);
    if (finer >= 0 && zoomingIn && !keepFiner) add(finer, true);
    if (queue.size() > kTilesPerFrame) queue.resize(kTilesPerFrame);
    PaintTiles(renderer, queue, paint);

    auto complete = [&](int from) {
        return std::all_of(wanted_.begin(), wanted_.end(), [&](const Wanted& w) { return w.step != from || !w.inView || Ready(w); });
    };
    int drawn = complete(step) || finer < 0 || !complete(finer) ? step : finer;
    lastStep_ = DrawTiles(renderer, drawn, view, width, height, seen, paint) ? drawn : -1;
    if (frame_ % 120 == 0) {
        std::erase_if(tiles_, [this](const auto& entry) {
            if (frame_ - entry.second.lastUsed <= kKeepFrames) return false;
            freeSlots_.push_back(entry.second.slot);
            return true;
        });
    }
}
