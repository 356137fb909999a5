#include <cmath>

#include "frontend/art/detail/Painters.h"

// People seen from above, facing +y: shoulders and arms in the clothes' colour, hands in skin;
// the head is its own picture, drawn over the shoulders. Sizes are those of a 0.9 m figure,
// scaled to the footprint.
namespace art::detail {
namespace {

const Rgba kSkin{0.92f, 0.76f, 0.6f, 1}, kShoe{0.16f, 0.12f, 0.1f, 1};

// Hair by look (woman, girl, teen, man, oldman, boy, waiting).
const Rgba kHair[kLookCount] = {{0.3f, 0.17f, 0.1f, 1}, {0.92f, 0.76f, 0.38f, 1}, {0.1f, 0.09f, 0.1f, 1}, {0.42f, 0.27f, 0.14f, 1},
                                {0.78f, 0.78f, 0.76f, 1}, {0.8f, 0.38f, 0.14f, 1}, {0.22f, 0.16f, 0.12f, 1}};

constexpr float kPi = 3.14159265f;

}  // namespace

void PaintFigure(Canvas& c, int look, Rgba clothes, int frame, float size) {
    float k = size / 0.9f;
    (void)look;
    bool walking = frame >= kWalkFirst && frame < kWalkFirst + kWalkFrames;
    bool waving = frame >= kWaveFirst && frame < kWaveFirst + kWaveFrames;
    float phase = static_cast<float>(frame - (walking ? kWalkFirst : kWaveFirst)) * kPi / 2;
    float swing = walking || waving ? std::sin(phase) : 0;

    // Feet under the body, one ahead and one behind when walking.
    float step = walking ? swing * 0.2f : 0;
    for (float side : {-1.0f, 1.0f}) {
        c.Fill(c.Ellipse(side * 0.13f * k, (0.1f + side * step) * k, 0.08f * k, 0.12f * k), kShoe);
    }
    Rgba sleeve = Shade(clothes, 0.8f);
    auto arm = [&](float side, float handX, float handY, float hand) {
        c.Fill(c.Capsule(side * 0.33f * k, 0.0f, handX * k, handY * k, 0.085f * k), sleeve);
        c.Fill(c.Circle(handX * k, handY * k, hand * k), kSkin);
    };
    // Arms: by the sides, swinging against the steps when walking; the right raised and waving.
    arm(-1, -0.43f, 0.1f + (walking ? swing * 0.16f : 0), 0.075f);
    if (waving) {
        arm(1, 0.6f + swing * 0.08f, 0.32f + swing * 0.14f, 0.1f);
    } else {
        arm(1, 0.43f, 0.1f - (walking ? swing * 0.16f : 0), 0.075f);
    }
    Region torso = c.Ellipse(0, 0, 0.41f * k, 0.21f * k);
    c.Fill(torso, [clothes, k](float x, float y) {
        float light = 1.12f - 0.3f * std::hypot(x / (0.41f * k) + 0.3f, y / (0.21f * k) - 0.3f);
        return Shade(clothes, light);
    });
    c.Fill(Subtract(torso, Grow(torso, -0.035f * k)), Shade(clothes, 0.6f));
    // A collar where the neck meets the shoulders.
    c.Fill(c.Ellipse(0, 0.02f * k, 0.17f * k, 0.12f * k), Shade(clothes, 0.7f));
}

void PaintHead(Canvas& c, int look, Rgba skin, float size) {
    float k = size / 0.45f;
    unsigned l = static_cast<unsigned>(look) % kLookCount;
    Rgba hair = kHair[l];
    if (l == 0) c.Fill(c.Ellipse(0, -0.12f * k, 0.24f * k, 0.2f * k), hair);  // long hair over the shoulders
    if (l == 1) {
        for (float side : {-1.0f, 1.0f}) c.Fill(c.Circle(side * 0.21f * k, -0.04f * k, 0.075f * k), hair);  // bunches
    }
    Region head = c.Circle(0, 0, 0.2f * k);
    c.Fill(head, [skin, k](float x, float y) { return Shade(skin, 1.08f - 0.25f * std::hypot(x + 0.06f * k, y - 0.06f * k) / (0.2f * k)); });
    c.Fill(c.Ellipse(0, 0.2f * k, 0.045f * k, 0.04f * k), Shade(skin, 0.85f));  // the nose points where the figure faces
    if (l == 4) {
        c.Fill(Subtract(Intersect(head, c.Box(0, -0.1f * k, 0.25f * k, 0.16f * k)), c.Circle(0, 0.02f * k, 0.16f * k)), hair);
        return;
    }
    Region cap = Intersect(Grow(head, 0.012f * k), c.Circle(0, -0.07f * k, 0.22f * k));
    c.Fill(cap, [hair, k](float x, float y) { return Shade(hair, 1.12f - 0.3f * std::hypot(x + 0.05f * k, y + 0.02f * k) / (0.22f * k)); });
    if (l == 6) c.Fill(Intersect(c.Circle(0, 0.0f, 0.23f * k), c.Box(0, 0.16f * k, 0.15f * k, 0.06f * k, 0.05f * k)), hair);  // a cap's peak
}

void PaintPizzaBox(Canvas& c, Rgba card, float sizeX, float sizeY) {
    float hx = sizeX / 2, hy = sizeY / 2;
    Region box = c.Box(0, 0, hx * 0.96f, hy * 0.96f, 0.03f);
    c.Fill(box, Shade(card, 0.72f));
    // The lid, a little smaller than the box and hinged at the back; a gap shows at the front.
    Region lid = c.Box(0, -hy * 0.04f, hx * 0.9f, hy * 0.86f, 0.025f);
    c.Fill(lid, [card, hx](float x, float y) { return Shade(card, 1.02f - 0.1f * (x - y) / hx); });
    c.Fill(c.Box(0, hy * 0.9f, hx * 0.7f, hy * 0.04f), Shade(card, 0.45f));
    c.Fill(c.Capsule(-hx * 0.85f, -hy * 0.8f, hx * 0.85f, -hy * 0.8f, 0.008f), Shade(card, 0.7f));  // the hinge
    // The pizzeria's mark on the lid.
    c.Fill(c.Circle(0, 0, std::min(hx, hy) * 0.42f), Rgba{0.8f, 0.16f, 0.12f, 1});
    float r = std::min(hx, hy) * 0.3f;
    c.Fill(c.Polygon({{0, -r * 0.7f}, {-r * 0.6f, r * 0.6f}, {r * 0.6f, r * 0.6f}}, 0.01f), Rgba{1, 0.86f, 0.4f, 1});
}

void PaintPizza(Canvas& c, float x, float y, float radius) {
    c.Fill(c.Circle(x, y, radius), Rgba{0.84f, 0.56f, 0.26f, 1});
    c.Fill(c.Circle(x, y, radius * 0.82f), Rgba{1, 0.8f, 0.32f, 1});
    c.Fill(c.Circle(x - radius * 0.25f, y + radius * 0.25f, radius * 0.35f), WithAlpha(Rgba{1, 0.92f, 0.6f, 1}, 0.6f), radius * 0.3f);
    for (int i = 0; i < 6; ++i) {
        float a = static_cast<float>(i) * 1.047f + 0.4f;
        c.Fill(c.Circle(x + std::cos(a) * radius * 0.52f, y + std::sin(a) * radius * 0.52f, radius * 0.15f), Rgba{0.75f, 0.14f, 0.1f, 1});
    }
    c.Fill(c.Circle(x, y, radius * 0.14f), Rgba{0.75f, 0.14f, 0.1f, 1});
    if (radius * c.pixelsPerMetre() < 8) return;  // cuts would only muddy a small pizza
    for (int i = 0; i < 3; ++i) {
        float a = static_cast<float>(i) * 1.047f;
        float dx = std::cos(a) * radius * 0.8f, dy = std::sin(a) * radius * 0.8f;
        c.Fill(c.Capsule(x - dx, y - dy, x + dx, y + dy, radius * 0.025f), Rgba{0.7f, 0.45f, 0.2f, 0.8f});
    }
}

}  // namespace art::detail
