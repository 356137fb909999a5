#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "frontend/detail/Draw.h"

class Shape;

// The main view's ground (the backdrop, pavements, lawns, roads and their markings) painted once
// into square tiles of the world, north up, and drawn as the view's turned and scaled quads of
// them: one fill a pixel on SDL's software renderer and two triangles a tile for OpenGL, where
// the ground's own shapes would fill the screen about four times over in thousands of triangles.
//
// Tiles are painted at the sprites' scale steps, at or above the view's scale (never stretched
// up, so never blurred), 254 pixels of ground and a border of one a side, into the slots of one
// atlas texture of 4096 x 4096 pixels (256 slots, 64 MB: the whole cost in memory). A tile is
// keyed by its step, its place, the quality level and every ground shape that reaches into it
// (its place, turn, size, colour, picture, in drawing order), so ground that changes is painted
// afresh and never shows stale. A frame paints a few tiles at most: those the view lacks first,
// then a ring round it for the way ahead, then, while the view zooms in, those of the next step
// up. Where a tile the view needs is not painted yet (the first frames, a jump, a fast zoom), the
// ground is drawn straight there, clipped to the missing tiles. Tiles unused for a while, or
// pushed out by nearer ones of the scale in use, give their slots back.
class GroundTiles {
public:
    // Draws `shapes` (ground shapes in drawing order) for a view at a scale into a rectangle of
    // the renderer's target of width x height pixels centred on the view's middle; false when a
    // picture among them was not painted yet.
    using Painter = std::function<bool(const draw::View& view, float width, float height, const std::vector<const Shape*>& shapes)>;

    ~GroundTiles();
    // Draws the ground of a view over a viewport at the top left of the target, width x height,
    // which the caller cleared to the backdrop: `around` holds the ground shapes near the view
    // (tiles round it are painted from them), `seen` those that reach into the viewport (drawn
    // straight where tiles are missing), both in drawing order.
    void Draw(SDL_Renderer* renderer, const draw::View& view, float width, float height, int quality, const std::vector<const Shape*>& around,
              const std::vector<const Shape*>& seen, const Painter& paint);
    // The tiles held, painted and current or not.
    std::size_t tileCount() const { return tiles_.size(); }

private:
    struct Tile {
        int slot = -1;
        std::uint64_t content = 0;  // the key of what was painted
        int lastUsed = 0;
        bool painted = false;  // complete: every picture in it was painted
    };
    struct Wanted {
        std::uint64_t key;
        int step, i, j;
        bool inView;  // reaches into the viewport (else it is in the ring round it)
        std::uint64_t content;
    };
    struct Bound {
        float x0, z0, x1, z1;  // metres: a shape's reach on the ground
        std::uint64_t hash;
    };

    bool EnsureAtlas(SDL_Renderer* renderer);
    void Want(int step, const draw::View& view, float width, float height, int quality);
    bool Ready(const Wanted& w) const;
    int FreeSlot();
    void PaintTiles(SDL_Renderer* renderer, const std::vector<const Wanted*>& queue, const Painter& paint);
    bool DrawTiles(SDL_Renderer* renderer, int step, const draw::View& view, float width, float height, const std::vector<const Shape*>& seen,
                   const Painter& paint);

    SDL_Texture* atlas_ = nullptr;  // the tiles, in the slots of one texture
    SDL_Renderer* renderer_ = nullptr;
    std::unordered_map<std::uint64_t, Tile> tiles_;  // by step and place
    std::vector<int> freeSlots_;
    std::vector<Wanted> wanted_;  // this frame's, kept so a frame allocates little
    std::vector<Bound> bounds_;   // of this frame's shapes around the view, in their order
    const std::vector<const Shape*>* around_ = nullptr;
    int frame_ = 0;
    int lastStep_ = -1;   // the step the last frame drew with
    float lastScale_ = 0;  // the view's scale the frame before, pixels a metre
};
