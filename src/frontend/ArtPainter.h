#pragma once

#include <cstdint>
#include <unordered_map>

#include "frontend/DrawClock.h"
#include "frontend/SpriteCache.h"
#include "frontend/detail/Draw.h"
#include "frontend/detail/GeometryBatch.h"
#include "platform/Vec3.h"

class Shape;

// Draws the shapes that depict something (Shape::art) for the world view: their sprites turned
// into their footprints, the details laid on roofs, lawns, pavements and lanes, and the soft
// shadows of what stands on the ground. Figures wave while waiting and walk while they move.
class ArtPainter {
public:
    struct Scene {
        draw::View view;
        float width, height;  // the viewport's size, pixels, for leaving out what lies outside it
        DrawClock clock;
    };

    // The parking bays' pulse, from -1 to 1, to catch the eye. On game time: a bay waits for the
    // taxi as the world does, and stands still under the pause.
    static float BayPulse(const DrawClock& clock);

    // Starts a drawn frame (`frame`: frames drawn so far), for the caches.
    void BeginFrame(int frame);
    // Draws a shape with art; false when it has none (the caller draws the plain shape).
    bool Draw(draw::GeometryBatch& batch, const Scene& scene, const Shape& shape);
    // A soft shadow under a car, a figure, a cone, or (with `tall`) a tree's, cast by its height.
    void DrawShadow(draw::GeometryBatch& batch, const Scene& scene, const Shape& shape, bool tall);
    // How many times a picture was left out so far because it was not painted yet (a later frame
    // paints it): a picture kept for later frames is complete only while this stands still.
    long leftOut() const { return leftOut_; }

private:
    struct Motion {
        Vec3 last;
        bool seen = false;      // drawn before, so `last` holds where it stood
        float walked = 0;       // metres, for the step of the walk
        double movedAt = -1e9;  // game seconds when it was last seen to move
        int seenAt = 0;         // the drawn frame it was last drawn in, for forgetting it
    };

    SDL_Texture* Texture(draw::GeometryBatch& batch, const art::Sprite& sprite, const Scene& scene);
    // A texture over a rectangle of the shape's frame (metres from its centre).
    void Put(draw::GeometryBatch& batch, const Scene& scene, SDL_Texture* texture, Vec3 centre, const Shape& shape, float halfX,
             float halfZ, SDL_Color tint = {255, 255, 255, 255});
    void PutFlat(draw::GeometryBatch& batch, const Scene& scene, const Shape& shape, float x0, float z0, float x1, float z1, SDL_Color c);
    bool Visible(const Scene& scene, const Shape& shape, float x, float z, float radius) const;
    int FigureFrame(const Shape& shape, const DrawClock& clock);

    void DrawRoof(draw::GeometryBatch& batch, const Scene& scene, const Shape& shape);
    void DrawLawn(draw::GeometryBatch& batch, const Scene& scene, const Shape& shape);
    void DrawPavement(draw::GeometryBatch& batch, const Scene& scene, const Shape& shape);
    void DrawDashes(draw::GeometryBatch& batch, const Scene& scene, const Shape& shape);

    SpriteCache sprites_;
    std::unordered_map<std::uint64_t, Motion> motion_;  // by the figure's node serial()
    long leftOut_ = 0;
};
