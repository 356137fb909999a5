#include "frontend/MapPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "frontend/detail/Draw.h"
#include "platform/Engine.h"
#include "platform/MapMarker.h"

using namespace draw;

// The city map: streets and blocks from their markers, the places, the player and the targets.
void MapPainter::Draw(SDL_Renderer* renderer, Engine& engine, float x, float y, float w, float h) {
    struct Mark {
        const MapMarker* marker;
        Vec3 position;
        float yaw;
    };
    std::vector<Mark> marks;
    float extent = 1;
    for (const MapMarker* m : engine.drawLists().mapMarkers()) {
        Vec3 p = m->node().position();
        marks.push_back({m, p, m->node().eulerAngles().y * kDegToRad});
        if (m->kind == MapMarker::Kind::Street) extent = std::max({extent, std::abs(p.x) + m->size.x / 2, std::abs(p.z) + m->size.z / 2});
    }
    float s = std::min(w, h) / (2 * extent);
    auto at = [&](Vec3 p) { return SDL_FPoint{x + w / 2 + p.x * s, y + h / 2 - p.z * s}; };
    for (int pass = 0; pass < 2; ++pass) {
        for (const Mark& m : marks) {
            SDL_FPoint c = at(m.position);
            switch (m.marker->kind) {
                case MapMarker::Kind::Street:
                    if (pass == 0) FillRect(renderer, c.x - m.marker->size.x * s / 2, c.y - m.marker->size.z * s / 2, m.marker->size.x * s, m.marker->size.z * s, {120, 125, 135, 255});
                    break;
                case MapMarker::Kind::Park:
                    if (pass == 0) FillRect(renderer, c.x - m.marker->size.x * s / 2, c.y - m.marker->size.z * s / 2, m.marker->size.x * s, m.marker->size.z * s, {70, 140, 70, 255});
                    break;
                case MapMarker::Kind::Landmark:
                    if (pass == 0) FillRect(renderer, c.x - m.marker->size.x * s / 2, c.y - m.marker->size.z * s / 2, m.marker->size.x * s, m.marker->size.z * s, {150, 110, 170, 255});
                    break;
                case MapMarker::Kind::PickUp:
                case MapMarker::Kind::DropOff:
                case MapMarker::Kind::Goal: {
                    SDL_Color col = m.marker->kind == MapMarker::Kind::PickUp ? SDL_Color{80, 230, 90, 255}
                                    : m.marker->kind == MapMarker::Kind::DropOff ? SDL_Color{80, 160, 255, 255}
                                                                                   : SDL_Color{255, 220, 60, 255};
                    if (pass == 1) FillRect(renderer, c.x - 4, c.y - 4, 8, 8, col);
                    break;
                }
                case MapMarker::Kind::Player: {
                    if (pass != 1) break;
                    float fx = std::sin(m.yaw), fz = std::cos(m.yaw);
                    SDL_FPoint tip{c.x + fx * 8, c.y - fz * 8}, l{c.x - fx * 5 - fz * 5, c.y + fz * 5 - fx * 5},
                        r{c.x - fx * 5 + fz * 5, c.y + fz * 5 + fx * 5};
                    FillPolygon(renderer, {tip, l, r}, SDL_Color{255, 205, 30, 255});
                    break;
                }
                default:
                    break;
            }
        }
    }
}
