/*
 * Finds the target marker nearest the view's centre, remembers its screen position and, if that
 * lies outside the view, draws an arrow toward it on a ring round the player. The position is
 * stored before the on-screen test, so Target also answers for a target in plain sight.
 */
#include "frontend/TargetArrow.h"

#include <algorithm>
#include <cmath>

#include "frontend/detail/Arrow.h"
#include "platform/Engine.h"
#include "platform/MapMarker.h"

using namespace draw;

void TargetArrow::Draw(SDL_Renderer* renderer, Engine& engine, const View& view, float w, float h) {
    const SceneNode* nearest = nullptr;
    const SceneNode* player = nullptr;
    float best = 1e9f;
    for (const MapMarker* m : engine.drawLists().mapMarkers()) {
        if (m->kind == MapMarker::Kind::Player) player = &m->node();
        if (!m->isTarget()) continue;
        float d = Vec3::Distance(m->node().position(), view.centre);
        if (d < best) best = d, nearest = &m->node();
    }
    hasTarget_ = nearest != nullptr;
    if (!nearest) return;
    SDL_FPoint p = view.ToScreen(nearest->position());
    targetX_ = p.x;
    targetY_ = p.y;
    float left = view.cx - w / 2, top = view.cy - h / 2;
    if (p.x >= left && p.y >= top && p.x <= left + w && p.y <= top + h) return;
    // Round the taxi, which the camera may hold off the middle of the view.
    SDL_FPoint from = player ? view.ToScreen(player->position()) : SDL_FPoint{view.cx, view.cy};
    float dx = p.x - from.x, dy = p.y - from.y, len = std::sqrt(dx * dx + dy * dy);
    // With the two points all but together there is no direction, and the division below would
    // blow up.
    if (len < 1e-3f) return;
    dx /= len;
    dy /= len;
    // The canvas's scale in this view, as the frontend lays the HUD out: letterboxed 1280 x 720.
    float scale = std::min(w / 1280.0f, h / 720.0f);
    // A 1920 x 1200 view gives min(1.5, 1.67) = 1.5, so a ring of 225 pixels and an arrow 60 long.
    float ring = kRing * scale, length = kLength * scale, half = kHalfWidth * scale;
    SDL_FPoint tip{from.x + dx * ring, from.y + dy * ring};
    FillArrow(renderer, tip, dx, dy, length, half, std::max(1.5f, 3 * scale), SDL_Color{255, 210, 40, 255},
              SDL_Color{20, 20, 24, 220});
}

// With no target, x and y still receive the last stored position, so check the result first.
bool TargetArrow::Target(float& x, float& y) const {
    x = targetX_;
    y = targetY_;
    return hasTarget_;
}
