#pragma once

// Small drawing helpers shared by the painters of the window: colours, filled polygons and
// rectangles, and the mapping from the ground to the screen.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/Color.h"
#include "platform/Vec3.h"

namespace draw {

constexpr float kDegToRad = 0.0174532925f;
// The font of every text the window draws: PIZZACAB_FONT when set, else DejaVu Sans Bold.
inline const char* FontPath() {
    const char* path = std::getenv("PIZZACAB_FONT");
    return path && *path ? path : "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}
// What the window shows where nothing is drawn: beyond the city's edge, and behind the menus.
constexpr SDL_Color kBackdrop{46, 52, 58, 255};

inline SDL_Color ToSdl(Color c, float opacity = 1) {
    auto ch = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a * opacity)};
}

// Whether the renderer is SDL's software one, whose costs differ from a GPU's (and Mesa's CPU
// rasteriser behind OpenGL): it fills pixel by pixel, so what saves pixels pays there, while
// OpenGL pays for every extra draw call and change of render target instead.
inline bool DrawsInSoftware(SDL_Renderer* r) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Fully opaque colour is drawn without blending: the same pixels, and SDL's software renderer
// then fills straight into the frame instead of blending pixel by pixel. The renderer is left
// blending, as the painters expect it.
inline void SetBlendFor(SDL_Renderer* r, SDL_Color c) { SDL_SetRenderDrawBlendMode(r, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND); }

// A convex polygon, as a fan of triangles from its first point.
inline void FillPolygon(SDL_Renderer* r, const std::vector<SDL_FPoint>& points, SDL_Color color) {
    if (points.size() < 3) return;
    std::vector<SDL_Vertex> vertices;
    vertices.reserve((points.size() - 2) * 3);
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        for (const SDL_FPoint& p : {points[0], points[i], points[i + 1]}) vertices.push_back({p, color, {0, 0}});
    }
    SetBlendFor(r, color);
    SDL_RenderGeometry(r, nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

inline void FillRect(SDL_Renderer* r, float x, float y, float w, float h, SDL_Color c) {
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    SDL_FRect rect{x, y, w, h};
    SetBlendFor(r, c);
    SDL_RenderFillRectF(r, &rect);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

// The world seen from a camera: metres on the ground to pixels in a viewport, heading up.
struct View {
    float cx, cy, ppm, sinY, cosY;
    Vec3 centre;
    SDL_FPoint ToScreen(Vec3 p) const {
        float dx = p.x - centre.x, dz = p.z - centre.z;
        float up = dx * sinY + dz * cosY, right = dx * cosY - dz * sinY;
        return {cx + right * ppm, cy - up * ppm};
    }
};

}  // namespace draw
