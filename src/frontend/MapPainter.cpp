#include "frontend/MapPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "frontend/detail/Arrow.h"
#include "platform/Engine.h"
#include "platform/MapMarker.h"
#include "platform/ads/AdNetworks.h"
#include "platform/ui/Button.h"
#include "platform/ui/CityMap.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"

using namespace draw;

namespace {

// Colours chosen apart from the world's, so that the map reads as a map at a glance: dark
// blocks, light streets, and marks in the colours the world's zones wear.
constexpr SDL_Color kBlocks{38, 50, 84, 255}, kLot{56, 62, 80, 255}, kPark{64, 150, 76, 255},
    kLandmark{150, 104, 190, 255}, kStreet{214, 218, 226, 255}, kFrame{255, 205, 30, 255}, kOutline{10, 12, 18, 255},
    kPickUp{80, 230, 90, 255}, kDropOff{80, 160, 255, 255}, kGoal{255, 220, 60, 255};

SDL_Color AreaColour(MapMarker::Kind kind) {
    switch (kind) {
        case MapMarker::Kind::Buildings: return kBlocks;
        case MapMarker::Kind::Lot: return kLot;
        case MapMarker::Kind::Park: return kPark;
        case MapMarker::Kind::Landmark: return kLandmark;
        case MapMarker::Kind::Street: return kStreet;
        default: return {0, 0, 0, 0};
    }
}

// A square mark with a dark rim, `r` pixels from its centre to its side.
void Mark(SDL_Renderer* renderer, SDL_FPoint c, float r, SDL_Color colour) {
    FillRect(renderer, c.x - r - 2, c.y - r - 2, 2 * r + 4, 2 * r + 4, kOutline);
    FillRect(renderer, c.x - r, c.y - r, 2 * r, 2 * r, colour);
}

bool Overlap(const CanvasRect& a, const CanvasRect& b) {
    return a.min.x < b.min.x + b.size.x && b.min.x < a.min.x + a.size.x && a.min.y < b.min.y + b.size.y &&
           b.min.y < a.min.y + a.size.y;
}

// A panel over the map that is part of a dialog, a card or a notice: not a button nor a
// button's picture, and not see-through.
bool Covers(const UiWidget& w, const CanvasRect& map) {
    const Image* image = w.image;
    if (!image || !image->enabled || w.isCanvas() || w.cityMap || w.button) return false;
    if (const SceneNode* parent = w.node->parent(); parent && parent->GetComponent<Button>()) return false;
    if (image->color.a * image->opacity() < 0.2f) return false;
    CanvasRect r = UiRect::RectOf(*w.node);
    return Overlap(r, map) || r.size.x * r.size.y >= map.size.x * map.size.y;
}

}  // namespace

bool MapPainter::Place(Engine& engine, const std::vector<const UiWidget*>& widgets, std::size_t index, const Vec2* target,
                       CanvasRect& place) {
    if (engine.ads().showing()) return false;
    const UiWidget& widget = *widgets[index];
    place = UiRect::RectOf(*widget.node);
    // A margin round the map, so that the target's zone does not sit half under its edge.
    constexpr float kMargin = 40;
    auto under = [target](const CanvasRect& r) {
        return target && CanvasRect{{r.min.x - kMargin, r.min.y - kMargin}, {r.size.x + 2 * kMargin, r.size.y + 2 * kMargin}}
                             .Contains(*target);
    };
    if (under(place)) {
        place.min = place.min + widget.cityMap->spareOffset;
        if (under(place)) return false;
    }
    for (std::size_t i = index + 1; i < widgets.size(); ++i) {
        if (Covers(*widgets[i], place)) return false;
    }
    return true;
}

void MapPainter::Draw(SDL_Renderer* renderer, Engine& engine, const CityMap& map, float x, float y, float w, float h) {
    const MapMarker* player = nullptr;
    for (const MapMarker* m : engine.drawLists().mapMarkers()) {
        if (m->kind == MapMarker::Kind::Player) player = m;
    }
    Vec3 centre = player ? player->node().position() : Vec3{};
    float yaw = player ? player->node().eulerAngles().y * kDegToRad : 0;
    // Pixels per metre: the range reaches from the middle to the nearer edge.
    float ppm = std::min(w, h) / (2 * std::max(1.0f, map.range));
    View view{x + w / 2, y + h / 2, ppm, std::sin(yaw), std::cos(yaw), centre};

    SDL_Rect clip{static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)};
    SDL_RenderSetClipRect(renderer, &clip);
    // Areas first (blocks, then the streets over their edges), then the marks over them.
    std::vector<SDL_FPoint>& corners = corners_;
    for (int pass = 0; pass < 2; ++pass) {
        for (const MapMarker* m : engine.drawLists().mapMarkers()) {
            bool street = m->kind == MapMarker::Kind::Street;
            SDL_Color colour = AreaColour(m->kind);
            if (colour.a == 0 || street != (pass == 1)) continue;
            SceneNode& n = m->node();
            Vec3 p = n.position();
            float reach = std::max(m->size.x, m->size.z);
            if (Vec3::Distance(Vec3{p.x, 0, p.z}, Vec3{centre.x, 0, centre.z}) > map.range * 1.5f + reach) continue;
            Quat rot = n.rotation();
            float hx = m->size.x / 2, hz = m->size.z / 2;
            corners.clear();
            for (Vec3 c : {Vec3{-hx, 0, -hz}, Vec3{hx, 0, -hz}, Vec3{hx, 0, hz}, Vec3{-hx, 0, hz}}) {
                corners.push_back(view.ToScreen(p + rot * c));
            }
            FillPolygon(renderer, corners, colour);
        }
    }
    // The targets: where they lie, or on the rim in their direction when out of range.
    float inset = 10;
    for (const MapMarker* m : engine.drawLists().mapMarkers()) {
        if (!m->isTarget()) continue;
        SDL_FPoint c = view.ToScreen(m->node().position());
        float dx = c.x - view.cx, dy = c.y - view.cy;
        float room = std::min(w, h) / 2 - inset;
        float out = std::max(std::abs(dx), std::abs(dy));
        bool pinned = out > room;
        if (pinned) c = {view.cx + dx * room / out, view.cy + dy * room / out};
        SDL_Color colour = m->kind == MapMarker::Kind::PickUp ? kPickUp : m->kind == MapMarker::Kind::DropOff ? kDropOff : kGoal;
        Mark(renderer, c, pinned ? 6.0f : 7.0f, colour);
    }
    // The player in the middle, always pointing up, as the taxi does in the driving view.
    float s = std::max(6.0f, std::min(w, h) / 22);
    FillArrow(renderer, {view.cx, view.cy - s * 1.2f}, 0, -1, s * 2.1f, s * 0.85f, 2.5f, kFrame, kOutline);
    SDL_RenderSetClipRect(renderer, nullptr);
    // A thin frame, so that the map's edge reads against any ground.
    float t = 3;
    FillRect(renderer, x - t, y - t, w + 2 * t, t, kOutline);
    FillRect(renderer, x - t, y + h, w + 2 * t, t, kOutline);
    FillRect(renderer, x - t, y, t, h, kOutline);
    FillRect(renderer, x + w, y, t, h, kOutline);
}
