#include "frontend/WorldPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "frontend/ArtPainter.h"
#include "frontend/EffectsPainter.h"
#include "frontend/StillLayer.h"
#include "frontend/detail/Draw.h"
#include "frontend/detail/GeometryBatch.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/MapMarker.h"
#include "platform/Shape.h"

using namespace draw;

namespace {

constexpr float kViewPerHeight = 1.8f;  // metres seen top to bottom per metre of camera height

}  // namespace

WorldPainter::WorldPainter()
    : art_(std::make_unique<ArtPainter>()),
      batch_(std::make_unique<GeometryBatch>()),
      effects_(std::make_unique<EffectsPainter>()),
      still_(std::make_unique<StillLayer>()) {}
WorldPainter::~WorldPainter() = default;

View WorldPainter::ViewOf(const Camera& camera, Viewport viewport) {
    float yaw = camera.node().eulerAngles().y * kDegToRad;
    // The middle of the view: the camera's node, moved ahead along the view's up by its
    // look-ahead, and thrown by a crash's shake.
    Vec3 up{std::sin(yaw), 0, std::cos(yaw)};
    Vec3 middle = camera.node().position() + up * camera.lookAhead + camera.shake;
    return View{viewport.x + viewport.w / 2.0f, viewport.y + viewport.h / 2.0f, viewport.h / (camera.height * kViewPerHeight), up.x,
                up.z, middle};
}

void WorldPainter::Draw(SDL_Renderer* renderer, Engine& engine, const Camera& cam, Viewport viewport, bool arrow, const DrawClock& clock) {
    const Camera* camera = &cam;
    float vx = viewport.x, vy = viewport.y, w = viewport.w, h = viewport.h;
    View view = ViewOf(cam, viewport);
    int quality = engine.quality().level();
    int segments = quality >= 5 ? 24 : 12;
    float reach = std::min(camera->farClipPlane, camera->height * kViewPerHeight * 1.2f * std::max(1.0f, w / h));

    // Only what can reach into the viewport is drawn: a disc round the view's middle as wide as
    // the view is long would hold some eight times the shapes at top speed, and the triangles of
    // those off the screen still cost OpenGL their vertices. A shape's bound is generous: its
    // offset, its whole diagonal (a waving figure's sprite reaches 1.8 times its footprint) and
    // the lean of its shadow, so that nothing whose pixels show is left out.
    std::vector<const Shape*> shapes;
    for (const Shape* s : engine.drawLists().shapes()) {
        Vec3 p = s->node().position();
        float size = std::max(s->size.x, s->size.z);
        if (Vec3::Distance(Vec3{p.x, 0, p.z}, Vec3{view.centre.x, 0, view.centre.z}) >= reach + size) continue;
        float bound = (s->offset.Length() + std::hypot(s->size.x, s->size.z) + std::max(0.0f, s->height) * 0.36f + 1) * view.ppm;
        SDL_FPoint at = view.ToScreen(p);
        if (at.x + bound < vx || at.y + bound < vy || at.x - bound > vx + w || at.y - bound > vy + h) continue;
        shapes.push_back(s);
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
    float pulse = quality >= 5 ? 0.75f + 0.25f * ArtPainter::BayPulse(clock) : 1.0f;
    // From 3 on, cars, figures and cones cast a small soft shadow, drawn over the zones and under
    // the figures (and trees theirs, which at 4 and 5 is the tall shadow, soft).
    if (clock.frame != lastFrame_) art_->BeginFrame(clock.frame);
    lastFrame_ = clock.frame;
    ArtPainter::Scene scene{view, w, h, clock};
    batch_->Begin(renderer);
    auto standsOnGround = [](const Shape& s) {
        if (s.opacity < 1) return false;  // a see-through ghost stands on nothing
        return s.art == Shape::Art::Taxi || s.art == Shape::Art::Car || s.art == Shape::Art::Figure || s.art == Shape::Art::Cone;
    };
    bool shadowsDrawn = quality < 4, softShadowsDrawn = quality < 3;
    // Tyre marks lie over the road's markings and under the cars; smoke and sparks over the cars.
    bool marksDrawn = false, airDrawn = false;
    auto effects = [&](void (EffectsPainter::*layer)(GeometryBatch&, const Engine&, const View&)) { ((*effects_).*layer)(*batch_, engine, view); };
    // The ground (the shapes up to the markings, first in the order) of the main view, which
    // fills the window, comes from the still layer while the view stands, with SDL's software
    // renderer (OpenGL draws the ground's triangles about as fast as it copies the layer).
    std::size_t ground = 0;
    while (ground < shapes.size() && shapes[ground]->layer <= Shape::kMarking) ++ground;
    StillLayer::Step still = StillLayer::Step::Straight;
    if (arrow && vx == 0 && vy == 0 && DrawsInSoftware(renderer)) {
        std::vector<const Shape*> groundShapes(shapes.begin(), shapes.begin() + static_cast<std::ptrdiff_t>(ground));
        std::uint64_t key = StillLayer::KeyOf(view, w, h, quality, groundShapes);
        still = still_->Begin(renderer, key, static_cast<int>(w), static_cast<int>(h));
    }
    long leftOutBefore = art_->leftOut();
    auto endRecord = [&] {
        batch_->Flush();
        still_->EndRecord(renderer, art_->leftOut() == leftOutBefore);
        still = StillLayer::Step::Straight;
    };
    for (std::size_t i = still == StillLayer::Step::Copied ? ground : 0; i < shapes.size(); ++i) {
        const Shape* s = shapes[i];
        if (still == StillLayer::Step::Record && i == ground) endRecord();
        if (!marksDrawn && s->layer > Shape::kMarking) marksDrawn = true, effects(&EffectsPainter::DrawMarks);
        if (!airDrawn && s->layer > Shape::kCar) airDrawn = true, effects(&EffectsPainter::DrawAir);
        if (!softShadowsDrawn && s->layer >= Shape::kFigure) {
            softShadowsDrawn = true;
            for (const Shape* low : shapes) {
                bool tree = quality == 3 && low->art == Shape::Art::Tree;
                if (standsOnGround(*low) || tree) art_->DrawShadow(*batch_, scene, *low, tree);
            }
        }
        if (!shadowsDrawn && s->layer >= Shape::kBuilding) {
            shadowsDrawn = true;
            for (const Shape* tall : shapes) {
                if (tall->height <= 0) continue;
                Vec3 lean{tall->height * 0.25f, 0, -tall->height * 0.25f};
                if (tall->art == Shape::Art::Tree) {
                    art_->DrawShadow(*batch_, scene, *tall, true);
                    continue;
                }
                if (tall->kind == Shape::Kind::Circle) {
                    batch_->Polygon(outline(*tall, lean), SDL_Color{0, 0, 0, 70});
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
                    batch_->Polygon({base[i], base[j], shifted[j], shifted[i]}, SDL_Color{0, 0, 0, 70});
                }
            }
        }
        if (art_->Draw(*batch_, scene, *s)) continue;
        float opacity = (s->layer == Shape::kZone ? pulse : 1.0f) * s->opacity;
        batch_->Polygon(outline(*s, {}), ToSdl(s->color, opacity));
    }
    if (still == StillLayer::Step::Record) endRecord();
    if (!marksDrawn) effects(&EffectsPainter::DrawMarks);
    if (!airDrawn) effects(&EffectsPainter::DrawAir);
    batch_->Flush();

    if (arrow) targetArrow_.Draw(renderer, engine, view, w, h);
}
