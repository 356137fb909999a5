#pragma once

// A notched arrowhead with a dark rim, as the map's player and the target arrow wear it.

#include "frontend/detail/Draw.h"

namespace draw {

// `tip` the point, (dx, dy) the unit direction it points, `length` from tip to the back corners
// and `half` from the middle line to a back corner, all in pixels; `rim` thick round the edge.
inline void FillArrow(SDL_Renderer* r, SDL_FPoint tip, float dx, float dy, float length, float half, float rim,
                      SDL_Color colour, SDL_Color rimColour) {
    auto head = [&](float grow) {
        SDL_FPoint t{tip.x + dx * grow * 1.8f, tip.y + dy * grow * 1.8f};
        float back = length + grow, side = half + grow * 1.4f;
        SDL_FPoint b{tip.x - dx * back, tip.y - dy * back};
        SDL_FPoint left{b.x - dy * side, b.y + dx * side}, right{b.x + dy * side, b.y - dx * side};
        SDL_FPoint notch{tip.x - dx * (length * 0.62f - grow * 0.3f), tip.y - dy * (length * 0.62f - grow * 0.3f)};
        FillPolygon(r, {t, left, notch}, grow > 0 ? rimColour : colour);
        FillPolygon(r, {t, notch, right}, grow > 0 ? rimColour : colour);
    };
    if (rim > 0) head(rim);
    head(0);
}

}  // namespace draw
