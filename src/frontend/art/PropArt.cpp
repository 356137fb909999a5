/*
 * Each painter builds its picture around the origin from the bottom up: a dark base, then the lit
 * parts, then highlights and small marks, since later fills cover earlier ones. Most measures are
 * fractions of the footprint, so pictures scale with it, while some borders and gaps are fixed in
 * metres. Trees and lawn details take their variety from Hash of the variant and an index, with a
 * different offset for each property. Lit gives the round parts their common light.
 */
#include <cmath>

#include "frontend/art/detail/Painters.h"

// What stands about the city, seen from above: trees, cones, the parking bays and their icons,
// the things on roofs and the tufts and flowers on lawns. The light comes from the north-west
// (shadows fall to the south-east), so tops are lighter toward the upper left.
namespace art::detail {
namespace {

constexpr float kTwoPi = 6.2831853f;

// Keeps the last three digits as thousandths, so 2345 gives 0.345; the result reaches 0 but never
// 1.
float Unit(unsigned h) { return static_cast<float>(h % 1000u) / 1000.0f; }

// A ball lit from the upper left: lighter there, darker toward the lower right.
std::function<Rgba(float, float)> Lit(Rgba base, float x, float y, float radius, float strength = 0.5f) {
    // Captures by value, because the returned function outlives this call. The centre and radius
    // must match the circle being filled, or the light sits off the ball.
    return [=](float px, float py) {
        float d = std::hypot(px - (x - radius * 0.35f), py - (y + radius * 0.35f)) / radius;
        // At the default strength the brightest point, up and left of the centre, gets 1.225, the
        // centre about 1.05 and the lower right rim about 0.70.
        return Shade(base, 1 + strength * 0.45f - strength * d * 0.7f);
    };
}

}  // namespace

// The dark disc laid first shows through wherever the clusters leave gaps, and reads as depth
// between the leaves.
void PaintTree(Canvas& c, int variant, Rgba leaves, float size) {
    float r = size / 2;
    // Unsigned, so that the remainder below cannot be negative.
    unsigned v = static_cast<unsigned>(variant);
    c.Fill(c.Circle(0, 0, r * 0.92f), Shade(leaves, 0.55f));
    // Leaf clusters round the edge, then toward the middle, each a lit ball.
    int outer = 7 + static_cast<int>(v % 3);
    for (int i = 0; i < outer; ++i) {
        // Even spacing plus up to half a radian of jitter. Even nine clusters stand about 0.70
        // radians apart, so none overtakes its neighbour.
        float a = kTwoPi * static_cast<float>(i) / static_cast<float>(outer) + Unit(Hash(v, static_cast<unsigned>(i))) * 0.5f;
        float d = r * (0.52f + 0.12f * Unit(Hash(v + 7, static_cast<unsigned>(i))));
        float cr = r * (0.36f + 0.1f * Unit(Hash(v + 13, static_cast<unsigned>(i))));
        float x = std::cos(a) * d, y = std::sin(a) * d;
        c.Fill(c.Circle(x, y, cr), Lit(Shade(leaves, 0.85f), x, y, cr));
    }
    for (int i = 0; i < 4; ++i) {
        // The variant is added as radians, which turns the inner ring differently from tree to
        // tree.
        float a = kTwoPi * static_cast<float>(i) / 4 + 0.8f + static_cast<float>(v);
        float x = std::cos(a) * r * 0.26f, y = std::sin(a) * r * 0.26f, cr = r * 0.36f;
        c.Fill(c.Circle(x, y, cr), Lit(leaves, x, y, cr));
    }
    c.Fill(c.Circle(-r * 0.12f, r * 0.12f, r * 0.3f), Lit(Shade(leaves, 1.1f), -r * 0.12f, r * 0.12f, r * 0.3f));
    // Specks of light on the leaves.
    for (int i = 0; i < 12; ++i) {
        float a = kTwoPi * Unit(Hash(v + 31, static_cast<unsigned>(i))), d = r * 0.75f * Unit(Hash(v + 37, static_cast<unsigned>(i)));
        float x = std::cos(a) * d, y = std::sin(a) * d;
        // x - y grows toward the lower right: a speck at 0.5 r in that direction has about 0.71 r
        // and is skipped.
        if (x - y > r * 0.4f) continue;  // the shaded side has none
        c.Fill(c.Circle(x, y, r * 0.05f), WithAlpha(Shade(leaves, 1.6f), 0.55f));
    }
}

// A cone from above is a set of nested shapes, so each fill is smaller than the one before and
// leaves a ring of it showing.
void PaintCone(Canvas& c, Rgba orange, float size) {
    float r = size / 2;
    c.Fill(c.Box(0, 0, r * 0.92f, r * 0.92f, r * 0.2f), Shade(orange, 0.72f));  // the square foot
    c.Fill(c.Circle(0, 0, r * 0.7f), Lit(orange, 0, 0, r * 0.7f));
    c.Fill(Subtract(c.Circle(0, 0, r * 0.5f), c.Circle(0, 0, r * 0.32f)), Rgba{0.97f, 0.97f, 0.95f, 1});  // the white band
    c.Fill(c.Circle(0, 0, r * 0.16f), Shade(orange, 1.25f));                                              // the tip
}

void PaintZone(Canvas& c, int icon, Rgba glow, float sizeX, float sizeY) {
    float hx = sizeX / 2, hy = sizeY / 2;
    Region bay = c.Box(0, 0, hx - 0.05f, hy - 0.05f, 0.3f);
    c.Fill(bay, WithAlpha(glow, 0.4f));
    c.Fill(Subtract(bay, Grow(bay, -0.2f)), WithAlpha(Shade(glow, 1.4f), 0.95f));  // the painted edge of the bay
    // Taken from the shorter side, so the badge fits a bay of either orientation: a 3 by 6 m bay
    // gets a radius of 1.125 m.
    float big = std::min(hx, hy) * 0.75f;
    c.Fill(c.Circle(0, 0, big), WithAlpha(Shade(glow, 0.45f), 0.7f));
    c.Fill(Subtract(c.Circle(0, 0, big), c.Circle(0, 0, big - 0.12f)), Rgba{1, 1, 1, 0.95f});
    // Icons are sized by this smaller radius to stay clear of the white ring: for a badge of 1.125
    // m it is about 0.88 m, and the ring begins at 1.005 m.
    float R = big * 0.78f;
    const Rgba white{1, 1, 1, 1};
    switch (icon) {
        case kPersonIcon:
            c.Fill(c.Circle(0, R * 0.38f, R * 0.27f), white);
            // Shoulders: the box cuts the ellipse flat at the bottom, and its top at 0.03 R leaves
            // a gap below the head, which ends at 0.11 R.
            c.Fill(Intersect(c.Ellipse(0, -R * 0.45f, R * 0.6f, R * 0.5f), c.Box(0, -R * 0.35f, R, R * 0.38f)), white);
            break;
        case kPizzaIcon: PaintPizza(c, 0, 0, R * 0.85f); break;
        // Every other icon value gets the chequered flag.
        default: {
            c.Fill(c.Capsule(-R * 0.5f, -R * 0.78f, -R * 0.5f, R * 0.72f, R * 0.07f), white);  // the pole
            float x0 = -R * 0.45f, y0 = R * 0.0f, cell = R * 0.24f;
            // A white sheet slightly larger than the 4 by 3 cells; only the six dark cells are
            // painted on it, and the surplus forms a thin border.
            c.Fill(c.Box(x0 + cell * 2, y0 + cell * 1.5f, cell * 2 + R * 0.03f, cell * 1.5f + R * 0.03f), white);
            for (int i = 0; i < 4; ++i) {
                for (int j = 0; j < 3; ++j) {
                    if ((i + j) % 2) continue;
                    c.Fill(c.Box(x0 + cell * (static_cast<float>(i) + 0.5f), y0 + cell * (static_cast<float>(j) + 0.5f), cell / 2, cell / 2),
                           Rgba{0.08f, 0.08f, 0.1f, 1});
                }
            }
        }
    }
}

// The roof's colour matters only to the skylight; the other two are metal.
void PaintRoofDetail(Canvas& c, Picture detail, Rgba roof, float sizeX, float sizeY) {
    float hx = sizeX / 2, hy = sizeY / 2;
    const Rgba metal{0.74f, 0.76f, 0.78f, 1};
    switch (detail) {
        case Picture::AirCon: {
            Region box = c.Box(0, 0, hx * 0.95f, hy * 0.95f, 0.08f);
            c.Fill(box, [metal, hx](float x, float y) { return Shade(metal, 1.05f - 0.12f * (x - y) / hx); });
            c.Fill(Subtract(box, Grow(box, -0.05f)), Shade(metal, 0.6f));
            // The fan sits 0.12 m from the left end, leaving the rest of the box for the grille.
            float fr = std::min(hx, hy) * 0.62f, fx = -hx + fr + 0.12f;
            c.Fill(c.Circle(fx, 0, fr), Shade(metal, 0.35f));
            for (int i = 0; i < 3; ++i) {
                float a = static_cast<float>(i) * 2.094f;
                c.Fill(c.Ellipse(fx + std::cos(a) * fr * 0.45f, std::sin(a) * fr * 0.45f, fr * 0.32f, fr * 0.18f), Shade(metal, 0.75f));
            }
            c.Fill(c.Circle(fx, 0, fr * 0.15f), metal);
            // Five slats, from -0.6 to 0.6 of the half height. The limit of 0.61 keeps rounding in
            // the repeated sum from losing the last one. sizeY must be above zero, or the step
            // would be zero.
            for (float y = -hy * 0.6f; y <= hy * 0.61f; y += hy * 0.3f) {
                c.Fill(c.Capsule(fx + fr + 0.12f, y, hx * 0.8f, y, 0.025f), Shade(metal, 0.6f));  // the grille
            }
            break;
        }
        case Picture::Vent: {
            float r = std::min(hx, hy) * 0.9f;
            c.Fill(c.Circle(0, 0, r), Lit(metal, 0, 0, r));
            c.Fill(Subtract(c.Circle(0, 0, r * 0.7f), c.Circle(0, 0, r * 0.58f)), Shade(metal, 0.55f));
            c.Fill(c.Circle(0, 0, r * 0.3f), Shade(metal, 1.2f));
            break;
        }
        default: {  // a skylight: glass panes in a frame of the roof's colour
            Region frame = c.Box(0, 0, hx * 0.96f, hy * 0.96f, 0.06f);
            c.Fill(frame, Shade(roof, 0.7f));
            // One pane for each full 0.9 m but never fewer than two: 3 m gives three, 1.2 m gives
            // two.
            int panes = std::max(2, static_cast<int>(sizeX / 0.9f));
            float w = (sizeX * 0.96f - 0.1f) / static_cast<float>(panes);
            for (int i = 0; i < panes; ++i) {
                float x = -hx * 0.96f + 0.05f + w * (static_cast<float>(i) + 0.5f);
                // Each pane is 0.04 m short on both sides, which leaves bars of 0.08 m. The shade
                // depends on the position in the whole skylight, so one reflection runs across all
                // panes.
                c.Fill(c.Box(x, 0, w / 2 - 0.04f, hy * 0.96f - 0.09f, 0.02f), [hx](float px, float py) {
                    float t = std::clamp(0.5f + (px + py) / (3 * hx), 0.0f, 1.0f);
                    return Mix(Rgba{0.2f, 0.3f, 0.42f, 1}, Rgba{0.62f, 0.76f, 0.86f, 1}, t * t);
                });
            }
        }
    }
}

// Anything other than a tuft is painted as flowers.
void PaintLawnDetail(Canvas& c, Picture detail, int variant, Rgba grass, float size) {
    float r = size / 2;
    unsigned v = static_cast<unsigned>(variant);
    if (detail == Picture::Tuft) {
        // A clump: a darker heart, blades fanning out of it, the lit ones on top.
        c.Fill(c.Circle(0, 0, r * 0.35f), WithAlpha(Shade(grass, 0.7f), 0.8f), r * 0.2f);
        for (int i = 0; i < 14; ++i) {
            float a = kTwoPi * Unit(Hash(v, static_cast<unsigned>(i))), len = r * (0.45f + 0.4f * Unit(Hash(v + 3, static_cast<unsigned>(i))));
            float x0 = std::cos(a) * r * 0.1f, y0 = std::sin(a) * r * 0.1f;
            // Draw order follows the index, so the seven light blades lie over the seven dark
            // ones.
            Rgba blade = i < 7 ? Shade(grass, 0.72f) : Shade(grass, 1.18f);
            c.Fill(c.Capsule(x0, y0, x0 + std::cos(a) * len, y0 + std::sin(a) * len, r * 0.12f), blade);
        }
        return;
    }
    const Rgba petals[] = {{1, 1, 1, 1}, {1, 0.88f, 0.3f, 1}, {0.95f, 0.55f, 0.75f, 1}, {0.7f, 0.6f, 0.95f, 1}};
    for (int i = 0; i < 5; ++i) {
        // At most 0.65 r out, and the dark surround adds 0.26 r, so a flower stays within 0.91 r
        // of the centre.
        float a = kTwoPi * Unit(Hash(v + 11, static_cast<unsigned>(i))), d = r * 0.65f * Unit(Hash(v + 17, static_cast<unsigned>(i)));
        float x = std::cos(a) * d, y = std::sin(a) * d, pr = r * 0.2f;
        c.Fill(c.Circle(x, y, pr * 1.3f), Shade(grass, 0.75f));
        // Colours step on from the variant: variant 2 gives pink, violet, white, yellow and pink
        // again.
        c.Fill(c.Circle(x, y, pr), petals[(v + static_cast<unsigned>(i)) % 4]);
        c.Fill(c.Circle(x, y, pr * 0.4f), Rgba{0.95f, 0.7f, 0.15f, 1});
    }
}

}  // namespace art::detail
