#include <cmath>

#include "frontend/art/detail/Painters.h"

// Cars seen from above, nose up. A model is its proportions; the painter lays the same parts on
// each: wheels peeking out, the shaded body, glass, roof, lights. Positions along the car are
// fractions of the body's half length (+1 the nose, -1 the tail).
namespace art::detail {
namespace {

struct CarModel {
    const char* name;
    float width, length;      // the body, fractions of the footprint's
    float noseRound, tailRound;  // corner radii, fractions of the body's half width
    float screen, roofFront, roofBack, rearBack;  // windscreen from screen to roofFront, rear window from roofBack to rearBack
    float cabin;              // the glasshouse's width, a fraction of the body's
    float bed;                // a pick-up's load bed starts here and runs to the tail; 0 for none
    bool stripes, ribs;       // racing stripes; a van's ribbed roof
};

const CarModel kCarModels[kCarModelCount] = {
    {"hatchback", 0.88f, 0.86f, 0.5f, 0.4f, 0.40f, 0.10f, -0.62f, -0.84f, 0.86f, 0, false, false},
    {"sedan", 0.9f, 0.98f, 0.45f, 0.35f, 0.42f, 0.12f, -0.38f, -0.62f, 0.84f, 0, false, false},
    {"van", 0.94f, 1.0f, 0.28f, 0.15f, 0.80f, 0.60f, -0.96f, -0.96f, 0.9f, 0, false, true},
    {"pick-up", 0.92f, 1.0f, 0.3f, 0.12f, 0.46f, 0.20f, -0.10f, -0.20f, 0.86f, -0.26f, false, false},
    {"sports", 0.86f, 0.94f, 0.65f, 0.45f, 0.22f, -0.02f, -0.34f, -0.58f, 0.8f, 0, true, false},
    {"estate", 0.9f, 1.0f, 0.45f, 0.25f, 0.42f, 0.14f, -0.78f, -0.92f, 0.86f, 0, false, false},
};

// The fleet, in the order of TaxiFleet.cpp's cars: City Cab, Metro Cab, Express, Cruiser, Sports Cab.
const CarModel kTaxiModels[kTaxiModelCount] = {
    {"City Cab", 0.92f, 1.0f, 0.45f, 0.35f, 0.38f, 0.16f, -0.40f, -0.56f, 0.84f, 0, false, false},
    {"Metro Cab", 0.92f, 0.96f, 0.25f, 0.22f, 0.52f, 0.30f, -0.70f, -0.86f, 0.88f, 0, false, false},
    {"Express", 0.88f, 0.9f, 0.5f, 0.4f, 0.40f, 0.12f, -0.56f, -0.80f, 0.86f, 0, false, false},
    {"Cruiser", 0.9f, 1.0f, 0.45f, 0.25f, 0.44f, 0.16f, -0.76f, -0.92f, 0.86f, 0, false, false},
    {"Sports Cab", 0.86f, 0.95f, 0.65f, 0.45f, 0.24f, 0.0f, -0.36f, -0.60f, 0.8f, 0, true, false},
};

const Rgba kTyre{0.07f, 0.07f, 0.08f, 1}, kHeadlight{1, 0.97f, 0.78f, 1}, kTaillight{0.5f, 0.07f, 0.07f, 1};

// Glass: dark, with the sky's reflection lighter toward one side.
Rgba GlassAt(float x, float y, float halfWidth) {
    float t = std::clamp(0.5f + (x + y * 0.6f) / (2.5f * std::max(halfWidth, 0.1f)), 0.0f, 1.0f);
    return Mix(Rgba{0.1f, 0.13f, 0.19f, 1}, Rgba{0.32f, 0.4f, 0.5f, 1}, t * t);
}

// Paints the model and returns where its roof is (y of its centre and its half length), for a sign.
std::pair<float, float> PaintModel(Canvas& c, const CarModel& m, Rgba paint, float sizeX, float sizeY) {
    float hw = sizeX / 2 * m.width, hl = sizeY / 2 * m.length;
    auto at = [hl](float f) { return f * hl; };

    // Wheels first: the body covers all but their outer edges.
    for (float side : {-1.0f, 1.0f}) {
        for (float axle : {0.62f, -0.6f}) {
            c.Fill(c.Box(side * (hw - 0.07f), at(axle), 0.15f, std::min(0.34f, hl * 0.17f), 0.07f), kTyre);
        }
    }
    Region body = c.Box(0, 0, hw, hl, hw * m.tailRound, hw * m.noseRound);
    c.Fill(body, [paint, hw, hl](float x, float y) {
        float across = x / hw, along = y / hl;
        return Shade(paint, 1.03f - 0.2f * across * across * across * across + 0.03f * along);
    });
    c.Fill(Subtract(body, Grow(body, -0.04f)), Shade(paint, 0.62f));  // the body's rim
    // A highlight along the bonnet, where the light from the north-west catches it.
    c.Fill(Intersect(body, c.Ellipse(-hw * 0.2f, at((1 + m.screen) / 2), hw * 0.35f, hl * (1 - m.screen) * 0.35f)),
           WithAlpha(Shade(paint, 1.3f), 0.22f), 0.15f);

    if (m.stripes) {
        Rgba stripe = paint.r + paint.g + paint.b > 1.2f ? Rgba{0.1f, 0.1f, 0.12f, 0.85f} : Rgba{0.95f, 0.95f, 0.95f, 0.85f};
        for (float x : {-0.16f, 0.16f}) c.Fill(Intersect(Grow(body, -0.08f), c.Box(x, 0, 0.07f, hl)), stripe);
    }
    if (m.bed != 0) {
        float front = at(m.bed), back = -hl + 0.12f;
        c.Fill(c.Box(0, (front + back) / 2, hw - 0.12f, (front - back) / 2, 0.05f), Shade(paint, 0.45f));
        for (int k = -2; k <= 2; ++k) {
            float x = static_cast<float>(k) * (hw - 0.2f) / 2.5f;
            c.Fill(c.Capsule(x, back + 0.1f, x, front - 0.1f, 0.025f), Shade(paint, 0.62f));
        }
    }

    float cabinHw = hw * m.cabin;
    float screenY = at(m.screen), roofFront = at(m.roofFront), roofBack = at(m.roofBack), rearBack = at(m.rearBack);
    auto glass = [cabinHw](float x, float y) { return GlassAt(x, y, cabinHw); };
    // The glasshouse: windscreen, side windows, rear window; the roof is laid over its middle.
    c.Fill(c.Polygon({{-cabinHw * 0.86f, screenY}, {cabinHw * 0.86f, screenY}, {cabinHw, roofFront}, {-cabinHw, roofFront}}, 0.08f),
           glass);
    c.Fill(c.Box(0, (roofFront + roofBack) / 2, cabinHw, (roofFront - roofBack) / 2, 0.06f), glass);
    if (rearBack < roofBack - 0.05f) {
        c.Fill(c.Polygon({{-cabinHw, roofBack}, {cabinHw, roofBack}, {cabinHw * 0.88f, rearBack}, {-cabinHw * 0.88f, rearBack}}, 0.07f),
               glass);
    }
    float roofHw = cabinHw - 0.1f, roofMid = (roofFront + roofBack) / 2, roofHl = (roofFront - roofBack) / 2 - 0.1f;
    Region roof = c.Box(0, roofMid, roofHw, roofHl, 0.12f);
    c.Fill(roof, [paint, roofHw](float x, float) { return Shade(paint, 1.1f - 0.18f * (x / roofHw) * (x / roofHw)); });
    c.Fill(Subtract(roof, Grow(roof, -0.04f)), Shade(paint, 0.8f));
    if (m.ribs) {
        for (float y = roofBack + 0.5f; y < roofFront - 0.3f; y += 0.45f) {
            c.Fill(c.Capsule(-roofHw + 0.12f, y, roofHw - 0.12f, y, 0.03f), Shade(paint, 0.78f));
        }
    }

    // Mirrors by the windscreen's foot, lights at the corners, a dark grille between the lamps.
    for (float side : {-1.0f, 1.0f}) {
        c.Fill(c.Ellipse(side * (hw - 0.02f), screenY - 0.1f, 0.1f, 0.07f), Shade(paint, 0.7f));
        c.Fill(Intersect(body, c.Ellipse(side * (hw - 0.26f), hl - 0.08f, 0.2f, 0.09f)), kHeadlight);
        c.Fill(Intersect(body, c.Box(side * (hw - 0.24f), -hl + 0.05f, 0.17f, 0.06f, 0.03f)), kTaillight);
    }
    c.Fill(Intersect(body, c.Box(0, hl - 0.05f, hw * 0.3f, 0.05f, 0.02f)), Shade(paint, 0.4f));
    return {roofMid, roofHl};
}

// "TAXI" in strokes, letters `tall` metres high, centred on (x, y), reading across the car.
void PaintTaxiWord(Canvas& c, float x, float y, float tall, Rgba ink) {
    float w = tall * 0.62f, pitch = tall * 0.85f, r = tall * 0.1f;
    float top = y + tall / 2, bottom = y - tall / 2;
    float l = x - pitch * 1.5f;  // the first letter's centre
    auto stroke = [&](float x0, float y0, float x1, float y1) { c.Fill(c.Capsule(x0, y0, x1, y1, r), ink); };
    stroke(l - w / 2, top, l + w / 2, top);  // T
    stroke(l, top, l, bottom);
    l += pitch;  // A
    stroke(l - w / 2, bottom, l, top);
    stroke(l, top, l + w / 2, bottom);
    stroke(l - w / 4, y - tall * 0.1f, l + w / 4, y - tall * 0.1f);
    l += pitch;  // X
    stroke(l - w / 2, top, l + w / 2, bottom);
    stroke(l - w / 2, bottom, l + w / 2, top);
    l += pitch;  // I
    stroke(l, top, l, bottom);
}

}  // namespace

void PaintCar(Canvas& c, int model, Rgba paint, float sizeX, float sizeY) {
    PaintModel(c, kCarModels[static_cast<unsigned>(model) % kCarModelCount], paint, sizeX, sizeY);
}

void PaintTaxi(Canvas& c, int model, Rgba paint, float sizeX, float sizeY) {
    const CarModel& m = kTaxiModels[static_cast<unsigned>(model) % kTaxiModelCount];
    auto [roofMid, roofHl] = PaintModel(c, m, paint, sizeX, sizeY);
    // A chequered band along each flank, the mark of a cab; the plain City Cab has none.
    float hw = sizeX / 2 * m.width, hl = sizeY / 2 * m.length;
    for (float side : {-1.0f, 1.0f}) {
        if (model == 0) break;
        for (int k = 0; k < 8; ++k) {
            float y = -hl * 0.42f + static_cast<float>(k) * hl * 0.1f;
            c.Fill(c.Box(side * (hw - 0.1f), y, 0.04f, hl * 0.05f), k % 2 ? Rgba{0.1f, 0.1f, 0.1f, 1} : Rgba{0.97f, 0.97f, 0.95f, 1});
        }
    }
    // The roof sign: a lit box across the roof, "TAXI" on it.
    float signY = roofMid + std::min(roofHl * 0.35f, 0.2f);
    Region sign = c.Box(0, signY, 0.44f, 0.17f, 0.06f);
    c.Fill(Grow(sign, 0.03f), Rgba{0.12f, 0.12f, 0.12f, 0.9f});
    c.Fill(sign, [](float, float y) { return Mix(Rgba{1, 0.99f, 0.9f, 1}, Rgba{0.9f, 0.88f, 0.78f, 1}, 0.5f - y); });
    PaintTaxiWord(c, 0, signY, 0.2f, Rgba{0.1f, 0.1f, 0.12f, 1});
}

}  // namespace art::detail
