#pragma once

// Triangles gathered for one SDL_RenderGeometry call while they share a texture (none, for plain
// colour): hundreds of shapes a frame then cost a few calls, in the order they were added. For
// SDL's software renderer, runs of fully opaque plain colour are drawn without blending: the
// pixels are the same, and it then fills a triangle straight into the frame instead of blending a
// copy of its whole bounding box. (OpenGL would pay more for the extra calls than it saves.)

#include <SDL.h>

#include <vector>

#include "frontend/detail/Draw.h"

namespace draw {

class GeometryBatch {
public:
    // Starts gathering for a renderer; Flush() draws what was gathered.
    void Begin(SDL_Renderer* renderer) {
        renderer_ = renderer;
        texture_ = nullptr;
        opaque_ = false;
        splitOpaque_ = draw::DrawsInSoftware(renderer);
        vertices_.clear();
    }

    // A convex polygon in one colour, as a fan from its first point.
    void Polygon(const std::vector<SDL_FPoint>& points, SDL_Color color) {
        if (points.size() < 3) return;
        Use(nullptr, splitOpaque_ && color.a == 255);
        for (std::size_t i = 1; i + 1 < points.size(); ++i) {
            for (const SDL_FPoint& p : {points[0], points[i], points[i + 1]}) vertices_.push_back({p, color, {0, 0}});
        }
    }
    // A quadrilateral in one colour, corners in order round it.
    void Quad(const SDL_FPoint (&corners)[4], SDL_Color color) {
        Use(nullptr, splitOpaque_ && color.a == 255);
        for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back({corners[i], color, {0, 0}});
    }
    // A texture mapped onto a quad: corners at the texture's top left, top right, bottom right,
    // bottom left; the colour tints it and sets its opacity.
    void Quad(SDL_Texture* texture, const SDL_FPoint (&corners)[4], SDL_Color color = {255, 255, 255, 255}) {
        Use(texture, false);
        const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back({corners[i], color, uv[i]});
    }
    // A triangle in one colour.
    void Triangle(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_Color color) {
        Use(nullptr, splitOpaque_ && color.a == 255);
        for (const SDL_FPoint& p : {a, b, c}) vertices_.push_back({p, color, {0, 0}});
    }
    SDL_Renderer* renderer() const { return renderer_; }
    void Flush() {
        if (vertices_.empty()) return;
        // Plain colour takes the renderer's blend mode; the painters leave it at blending.
        if (opaque_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
        if (opaque_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        vertices_.clear();
    }

private:
    void Use(SDL_Texture* texture, bool opaque) {
        if (texture != texture_ || (!texture && opaque != opaque_)) Flush();
        texture_ = texture;
        opaque_ = opaque;
    }

    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool opaque_ = false;  // the run gathered is plain colour at full opacity
    bool splitOpaque_ = false;
    std::vector<SDL_Vertex> vertices_;
};

}  // namespace draw
