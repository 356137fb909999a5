#include "frontend/WorldPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "frontend/EffectsPainter.h"
#include "frontend/detail/Draw.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/MapMarker.h"
#include "platform/Shape.h"

using namespace draw;

namespace {

constexpr float kViewPerHeight = 1.8f;  // metres seen top to bottom per metre of camera height

}  // namespace

WorldPainter::WorldPainter() : effects_(std::make_unique<EffectsPainter>()) {}
WorldPainter::~WorldPainter() = default;

void WorldPainter::Draw(SDL_Renderer* renderer, Engine& engine, const Camera& cam, Viewport viewport, bool arrow, int frame) {
    const Camera* camera = &cam;
    float vx = viewport.x, vy = viewport.y, w = viewport.w, h = viewport.h;
    float yaw = camera->node().eulerAngles().y * kDegToRad;
    // The middle of the view: the camera's node, moved ahead along the view's up by its
    // look-ahead, and thrown by a crash's shake.
    Vec3 up{std::sin(yaw), 0, std::cos(yaw)};
    Vec3 middle = camera->node().position() + up * camera->lookAhead + camera->shake;
    View view{vx + w / 2.0f, vy + h / 2.0f, h / (camera->height * kViewPerHeight), up.x, up.z, middle};
    int quality = engine.quality().level();
    int segments = quality >= 5 ? 24 : 12;
    float reach = std::min(camera->farClipPlane, camera->height * kViewPerHeight * 1.2f * std::max(1.0f, w / h));

    std::vector<const Shape*> shapes;
    for (const Shape* s : engine.drawLists().shapes()) {
        Vec3 p = s->node().position();
        float size = std::max(s->size.x, s->size.z);
        if (Vec3::Distance(Vec3{p.x, 0, p.z}, Vec3{view.centre.x, 0, view.centre.z}) < reach + size) shapes.push_back(s);
    }
    std::stable_sort(shapes.begin(), shapes.end(), [](const Shape* a, const Shape* b) { return a->layer < b->layer; });

    auto outline = [&](const Shape& s, Vec3 shift) {
        SceneNode& n = s.node();
        Quat rot = n.rotation();
        Vec3 centre = n.position() + rot * s.offset + shift;
        std::vector<SDL_FPoint> points;
        if (s.kind == Shape::Kind::Box) {
            float hx = s.size.x / 2, hz = s.size.z / 2;
            for (Vec3 corner : {Vec3{-hx, 0, -hz}, Vec3{hx, 0, -hz}, Vec3{hx, 0, hz}, Vec3{-hx, 0, hz}}) {
                points.push_back(view.ToScreen(centre + rot * corner));
            }
        } else {
            for (int i = 0; i < segments; ++i) {
                float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
                points.push_back(view.ToScreen(centre + Vec3{std::cos(a) * s.size.x / 2, 0, std::sin(a) * s.size.x / 2}));
            }
        }
        return points;
    };
    // From quality 4 on, what stands tall casts a shadow to the south-east, drawn over the ground
    // and under the buildings; at 5 the zones glow and circles are smoother.
    float pulse = quality >= 5 ? 0.75f + 0.25f * std::sin(frame * 0.12f) : 1.0f;
    bool shadowsDrawn = quality < 4;
    // Tyre marks lie over the road's markings and under the cars; smoke and sparks over the cars.
    bool marksDrawn = false, airDrawn = false;
    for (const Shape* s : shapes) {
        if (!marksDrawn && s->layer > Shape::kMarking) marksDrawn = true, effects_->DrawMarks(renderer, engine, view);
        if (!airDrawn && s->layer > Shape::kCar) airDrawn = true, effects_->DrawAir(renderer, engine, view);
        if (!shadowsDrawn && s->layer >= Shape::kBuilding) {
            shadowsDrawn = true;
            for (const Shape* tall : shapes) {
                if (tall->height <= 0) continue;
                Vec3 lean{tall->height * 0.25f, 0, -tall->height * 0.25f};
                if (tall->kind == Shape::Kind::Circle) {
                    FillPolygon(renderer, outline(*tall, lean), SDL_Color{0, 0, 0, 70});
                    continue;
                }
                // A box's shadow is what its shifted copy adds beside it: one sliver per side
                // that faces the lean, a third or so of the box's area to fill.
                std::vector<SDL_FPoint> base = outline(*tall, {}), shifted = outline(*tall, lean);
                for (std::size_t i = 0; i < base.size(); ++i) {
                    std::size_t j = (i + 1) % base.size();
                    float ex = base[j].x - base[i].x, ey = base[j].y - base[i].y;
                    float lx = shifted[i].x - base[i].x, ly = shifted[i].y - base[i].y;
                    // Only the sides the shadow falls away from: the lean points out of them.
                    if (ey * lx - ex * ly >= 0) continue;
                    FillPolygon(renderer, {base[i], base[j], shifted[j], shifted[i]}, SDL_Color{0, 0, 0, 70});
                }
            }
        }
        float opacity = s->layer == Shape::kZone ? pulse : 1.0f;
        FillPolygon(renderer, outline(*s, {}), ToSdl(s->color, opacity));
        // A waiting figure waves for a taxi; one receiving its pizza holds still.
        // Only figures are looked into, so other shapes cost no look-up of their parent's parts.
        if (const Animator* a = s->layer == Shape::kFigure && s->node().parent() ? s->node().parent()->GetComponent<Animator>() : nullptr;
            a && s->node().siblingIndex() == 0 && !a->GetBool("receive") && !a->GetBool("idle")) {
            SceneNode& figure = *s->node().parent();
            float swing = std::sin(frame * 0.25f + figure.position().x) * 0.35f;
            Vec3 hand = figure.position() + figure.rotation() * Vec3{0.55f + swing * 0.3f, 0, 0.35f + swing};
            SDL_FPoint c = view.ToScreen(hand);
            float r = 0.15f * view.ppm;
            FillPolygon(renderer, {{c.x - r, c.y - r}, {c.x + r, c.y - r}, {c.x + r, c.y + r}, {c.x - r, c.y + r}},
                        SDL_Color{235, 194, 153, 255});
        }
    }

    if (!marksDrawn) effects_->DrawMarks(renderer, engine, view);
    if (!airDrawn) effects_->DrawAir(renderer, engine, view);

    if (!arrow) return;
    // An arrow at the edge of the view toward the nearest target off screen.
    SceneNode* nearest = nullptr;
    float best = 1e9f;
    for (const MapMarker* m : engine.drawLists().mapMarkers()) {
        if (!m->isTarget()) continue;
        float d = Vec3::Distance(m->node().position(), view.centre);
        if (d < best) best = d, nearest = &m->node();
    }
    if (nearest) {
        SDL_FPoint p = view.ToScreen(nearest->position());
        if (p.x < 0 || p.y < 0 || p.x > w || p.y > h) {
            float dx = p.x - view.cx, dy = p.y - view.cy, len = std::sqrt(dx * dx + dy * dy);
            dx /= len;
            dy /= len;
            float t = std::min((w / 2.0f - 40) / std::max(std::abs(dx), 1e-3f), (h / 2.0f - 40) / std::max(std::abs(dy), 1e-3f));
            SDL_FPoint tip{view.cx + dx * t, view.cy + dy * t};
            SDL_FPoint left{tip.x - dx * 30 - dy * 15, tip.y - dy * 30 + dx * 15};
            SDL_FPoint right{tip.x - dx * 30 + dy * 15, tip.y - dy * 30 - dx * 15};
            FillPolygon(renderer, {tip, left, right}, SDL_Color{255, 210, 40, 230});
        }
    }
}
