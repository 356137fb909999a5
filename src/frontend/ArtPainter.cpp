#include "frontend/ArtPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "frontend/art/detail/Painters.h"
#include "platform/Animator.h"
#include "platform/SceneNode.h"
#include "platform/Shape.h"

using art::Picture;
using art::detail::Hash;
using namespace draw;

namespace {

art::Rgba ToRgba(Color c) { return {c.r, c.g, c.b, c.a}; }

// The colour shaded darker (below 1) or lighter (above), for parapets, kerbs and seams.
SDL_Color Scaled(Color c, float factor) {
    art::Rgba s = art::Shade(ToRgba(c), factor);
    return ToSdl(Color{s.r, s.g, s.b, c.a});
}

Picture PictureOf(Shape::Art a) {
    switch (a) {
        case Shape::Art::Taxi: return Picture::Taxi;
        case Shape::Art::Figure: return Picture::Figure;
        case Shape::Art::Head: return Picture::Head;
        case Shape::Art::PizzaBox: return Picture::PizzaBox;
        case Shape::Art::Tree: return Picture::Tree;
        case Shape::Art::Cone: return Picture::Cone;
        case Shape::Art::Zone: return Picture::Zone;
        default: return Picture::Car;
    }
}

// A whole number from a position, the same every run: roofs and lawns choose their details by it.
unsigned PlaceHash(Vec3 p) {
    return Hash(static_cast<unsigned>(std::lround(p.x * 10) + 100000), static_cast<unsigned>(std::lround(p.z * 10) + 100000));
}

float Unit(unsigned h) { return static_cast<float>(h % 1000u) / 1000.0f; }

}  // namespace

void ArtPainter::BeginFrame(int frame) {
    sprites_.BeginFrame(frame);
    if (frame % 600 == 0) {  // forget figures long gone
        std::erase_if(motion_, [frame](const auto& entry) { return frame - entry.second.seenAt > 600; });
    }
}

SDL_Texture* ArtPainter::Texture(GeometryBatch& batch, const art::Sprite& sprite, const Scene& scene) {
    SDL_Texture* texture = sprites_.Get(batch.renderer(), sprite, scene.view.ppm);
    if (!texture) ++leftOut_;
    return texture;
}

bool ArtPainter::Visible(const Scene& scene, const Shape& shape, float x, float z, float radius) const {
    const SceneNode& n = shape.node();
    SDL_FPoint p = scene.view.ToScreen(n.position() + n.rotation() * (shape.offset + Vec3{x, 0, z}));
    float r = radius * scene.view.ppm;
    float x0 = scene.view.cx - scene.width / 2, y0 = scene.view.cy - scene.height / 2;
    return p.x + r >= x0 && p.y + r >= y0 && p.x - r <= x0 + scene.width && p.y - r <= y0 + scene.height;
}

void ArtPainter::Put(GeometryBatch& batch, const Scene& scene, SDL_Texture* texture, Vec3 at, const Shape& shape, float hx, float hz,
                     SDL_Color tint) {
    const SceneNode& n = shape.node();
    Quat rot = n.rotation();
    Vec3 centre = n.position() + rot * (shape.offset + at);
    SDL_FPoint corners[4];
    const Vec3 local[4] = {{-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}, {-hx, 0, -hz}};  // the picture's top is the shape's front
    for (int i = 0; i < 4; ++i) corners[i] = scene.view.ToScreen(centre + rot * local[i]);
    batch.Quad(texture, corners, tint);
}

void ArtPainter::PutFlat(GeometryBatch& batch, const Scene& scene, const Shape& shape, float x0, float z0, float x1, float z1, SDL_Color c) {
    const SceneNode& n = shape.node();
    Quat rot = n.rotation();
    Vec3 centre = n.position() + rot * shape.offset;
    const Vec3 local[4] = {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}};
    SDL_FPoint corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = scene.view.ToScreen(centre + rot * local[i]);
    batch.Quad(corners, c);
}

float ArtPainter::BayPulse(const DrawClock& clock) {
    constexpr double kPeriodSeconds = 0.87;  // of game time
    return static_cast<float>(std::sin(clock.gameSeconds * (2 * std::numbers::pi / kPeriodSeconds)));
}

// Standing, waving while waiting for a taxi (not while receiving a pizza, nor when idle), or
// walking whenever the figure moved lately. Both on game time: a figure is part of the world,
// and stands still with it under the pause.
int ArtPainter::FigureFrame(const Shape& shape, const DrawClock& clock) {
    // Physics moves a figure in steps of 0.02 s of game time, which a 240 Hz screen draws four
    // or five frames apart: a figure that moved within a little more than two steps still walks.
    constexpr double kStillAfterSeconds = 0.05;
    constexpr double kWaveStepSeconds = 7.0 / 60;  // each picture of the wave shows this long
    const SceneNode& node = shape.node();
    Motion& m = motion_[node.serial()];
    Vec3 p = node.position();
    float moved = Vec3::Distance(p, m.last);
    if (m.seen && moved > 1e-3f && moved < 5) {
        m.walked += moved;
        m.movedAt = clock.gameSeconds;
    }
    m.last = p;
    m.seen = true;
    m.seenAt = clock.frame;
    // A step of the walk each 0.3 m.
    if (clock.gameSeconds - m.movedAt <= kStillAfterSeconds) {
        return art::kWalkFirst + static_cast<int>(m.walked / 0.3f) % art::kWalkFrames;
    }
    const Animator* a = node.parent() ? node.parent()->GetComponent<Animator>() : nullptr;
    if (a && node.siblingIndex() == 0 && !a->GetBool("receive") && !a->GetBool("idle")) {
        // Neighbours wave out of step: the phase follows where each stands.
        auto step = static_cast<unsigned>(std::floor(clock.gameSeconds / kWaveStepSeconds));
        unsigned phase = step + static_cast<unsigned>(std::lround(std::abs(p.x)));
        return art::kWaveFirst + static_cast<int>(phase % art::kWaveFrames);
    }
    return art::kStand;
}

bool ArtPainter::Draw(GeometryBatch& batch, const Scene& scene, const Shape& s) {
    switch (s.art) {
        case Shape::Art::None: return false;
        case Shape::Art::Roof: DrawRoof(batch, scene, s); return true;
        case Shape::Art::Lawn: DrawLawn(batch, scene, s); return true;
        case Shape::Art::Pavement: DrawPavement(batch, scene, s); return true;
        case Shape::Art::Dashes: DrawDashes(batch, scene, s); return true;
        default: break;
    }
    float sizeY = s.kind == Shape::Kind::Circle ? s.size.x : s.size.z;
    art::Sprite sprite{PictureOf(s.art), s.variant, ToRgba(s.color), 0, s.size.x, sizeY};
    if (s.art == Shape::Art::Figure) sprite.frame = FigureFrame(s, scene.clock);
    SDL_Texture* texture = Texture(batch, sprite, scene);
    if (!texture) return false;  // painted in a later frame
    SDL_Color tint{255, 255, 255, 255};
    if (s.art == Shape::Art::Zone) tint.a = static_cast<Uint8>(255 * (0.72f + 0.28f * BayPulse(scene.clock)));
    if (s.opacity < 1) tint.a = static_cast<Uint8>(static_cast<float>(tint.a) * std::clamp(s.opacity, 0.0f, 1.0f));
    float extent = art::Extent(sprite.picture);
    Put(batch, scene, texture, {}, s, s.size.x * extent / 2, sizeY * extent / 2, tint);
    return true;
}

void ArtPainter::DrawShadow(GeometryBatch& batch, const Scene& scene, const Shape& s, bool tall) {
    bool round = s.kind == Shape::Kind::Circle;
    float sizeX = s.size.x, sizeY = round ? s.size.x : s.size.z;
    // Leaning to the south-east, away from the light: by the height for a tree, a hand's breadth else.
    float lean = tall ? s.height * 0.25f : std::clamp(sizeX * 0.15f, 0.08f, 0.3f);
    art::Sprite shadow{Picture::Shadow, round ? 1 : 0, {0, 0, 0, 1}, 0, sizeX, sizeY};
    SDL_Texture* texture = Texture(batch, shadow, scene);
    if (!texture) return;
    const SceneNode& n = s.node();
    Vec3 world{lean, 0, -lean};
    Vec3 local = n.rotation().Inverse() * world;  // the lean is the world's, the footprint the shape's
    float extent = art::Extent(Picture::Shadow);
    Put(batch, scene, texture, local, s, sizeX * extent / 2, sizeY * extent / 2);
}

// A flat roof: a parapet round its edge, its shadow inside, and air conditioners, vents and a
// skylight, their number and places chosen from where the building stands.
void ArtPainter::DrawRoof(GeometryBatch& batch, const Scene& scene, const Shape& s) {
    float hx = s.size.x / 2, hz = s.size.z / 2, rim = std::min(0.7f, std::min(hx, hz) * 0.1f);
    PutFlat(batch, scene, s, -hx, -hz, hx, hz, ToSdl(s.color));
    SDL_Color wall = Scaled(s.color, 1.18f), inner = Scaled(s.color, 0.78f);
    PutFlat(batch, scene, s, -hx, hz - rim, hx, hz, wall);
    PutFlat(batch, scene, s, -hx, -hz, hx, -hz + rim, wall);
    PutFlat(batch, scene, s, -hx, -hz + rim, -hx + rim, hz - rim, wall);
    PutFlat(batch, scene, s, hx - rim, -hz + rim, hx, hz - rim, wall);
    // The parapet's shadow falls on the roof inside its north and west walls (the light comes
    // from the north-west, the shadows fall to the south-east).
    float shade = rim * 0.45f;
    PutFlat(batch, scene, s, -hx + rim, hz - rim - shade, hx - rim, hz - rim, inner);
    PutFlat(batch, scene, s, -hx + rim, -hz + rim, -hx + rim + shade, hz - rim - shade, inner);

    unsigned h = PlaceHash(s.node().position());
    // The roofing's seams, every 3.5 m across the roof, running one way or the other.
    SDL_Color seam = Scaled(s.color, 0.93f);
    bool seamsAlongX = h % 2;
    float inX = hx - rim, inZ = hz - rim;
    for (float a = -(seamsAlongX ? inZ : inX) + 3.5f; a < (seamsAlongX ? inZ : inX); a += 3.5f) {
        if (seamsAlongX) {
            PutFlat(batch, scene, s, -inX, a, inX, a + 0.08f, seam);
        } else {
            PutFlat(batch, scene, s, a, -inZ, a + 0.08f, inZ, seam);
        }
    }
    constexpr int kSlots = 4;  // the roof inside the parapet, in 4 x 4 places
    float slotX = (hx - rim * 2) * 2 / kSlots, slotZ = (hz - rim * 2) * 2 / kSlots;
    bool taken[kSlots * kSlots] = {};
    struct Item {
        Picture picture;
        float sizeX, sizeZ;
    };
    Item items[9];  // at most 4 air conditioners, 4 vents and a skylight
    std::size_t count = 0;
    for (unsigned k = 0; k < 2 + h % 3; ++k) items[count++] = {Picture::AirCon, 1.8f, 1.4f};
    for (unsigned k = 0; k < 1 + (h / 3) % 4; ++k) items[count++] = {Picture::Vent, 0.8f, 0.8f};
    if ((h / 12) % 3 != 0) items[count++] = {Picture::Skylight, std::min(4.0f, slotX * 0.8f), std::min(2.6f, slotZ * 0.6f)};
    // The stairs' hut in a corner slot: its shadow, its walls, its lit top.
    {
        unsigned slot = (h / 7) % 2 ? 0 : kSlots * kSlots - 1;
        taken[slot] = true;
        float x = -hx + rim * 2 + slotX * (static_cast<float>(slot % kSlots) + 0.5f);
        float z = -hz + rim * 2 + slotZ * (static_cast<float>(slot / kSlots) + 0.5f);
        float half = std::min(1.6f, std::min(slotX, slotZ) * 0.35f);
        PutFlat(batch, scene, s, x - half + 0.7f, z - half - 0.7f, x + half + 0.7f, z + half - 0.7f, SDL_Color{0, 0, 0, 60});
        PutFlat(batch, scene, s, x - half, z - half, x + half, z + half, Scaled(s.color, 0.7f));
        PutFlat(batch, scene, s, x - half + 0.15f, z - half + 0.15f, x + half - 0.15f, z + half - 0.15f, Scaled(s.color, 1.1f));
    }
    for (std::size_t k = 0; k < count; ++k) {
        unsigned slot = Hash(h, static_cast<unsigned>(k)) % (kSlots * kSlots);
        while (taken[slot]) slot = (slot + 5) % (kSlots * kSlots);
        taken[slot] = true;
        float x = -hx + rim * 2 + slotX * (static_cast<float>(slot % kSlots) + 0.5f) + (Unit(Hash(h, slot + 40)) - 0.5f) * slotX * 0.3f;
        float z = -hz + rim * 2 + slotZ * (static_cast<float>(slot / kSlots) + 0.5f) + (Unit(Hash(h, slot + 80)) - 0.5f) * slotZ * 0.3f;
        const Item& item = items[k];
        if (!Visible(scene, s, x, z, std::max(item.sizeX, item.sizeZ))) continue;
        art::Sprite sprite{item.picture, 0, ToRgba(s.color), 0, item.sizeX, item.sizeZ};
        if (SDL_Texture* texture = Texture(batch, sprite, scene)) Put(batch, scene, texture, {x, 0, z}, s, item.sizeX / 2, item.sizeZ / 2);
    }
}

// A lawn: its green, and tufts of grass and a few flowers scattered over it, the same every run.
void ArtPainter::DrawLawn(GeometryBatch& batch, const Scene& scene, const Shape& s) {
    float hx = s.size.x / 2, hz = s.size.z / 2;
    PutFlat(batch, scene, s, -hx, -hz, hx, hz, ToSdl(s.color));
    // The mower's stripes, 4 m wide, every other one a shade lighter.
    SDL_Color mown = Scaled(s.color, 1.05f);
    for (float x = -hx + 4; x + 4 <= hx + 1e-3f; x += 8) {
        if (Visible(scene, s, x + 2, 0, hz)) PutFlat(batch, scene, s, x, -hz, x + 4, hz, mown);
    }
    constexpr float kCell = 2.5f;  // metres: one tuft or flower patch at most in each
    unsigned lawn = PlaceHash(s.node().position());
    int nx = static_cast<int>(s.size.x / kCell), nz = static_cast<int>(s.size.z / kCell);
    // One pass a picture, so that each is one batch.
    for (int pass = 0; pass < 4; ++pass) {
        Picture picture = pass < 2 ? Picture::Tuft : Picture::Flowers;
        float size = picture == Picture::Tuft ? 1.0f : 0.9f;
        art::Sprite sprite{picture, pass % 2, ToRgba(s.color), 0, size, size};
        SDL_Texture* texture = nullptr;
        for (int i = 0; i < nx; ++i) {
            for (int j = 0; j < nz; ++j) {
                unsigned h = Hash(lawn + static_cast<unsigned>(i), static_cast<unsigned>(j));
                unsigned roll = h % 100;
                int kind = roll < 28 ? 0 : roll < 36 ? 2 : -1;  // tufts in a quarter of the cells, flowers in one in twelve
                if (kind < 0 || kind + static_cast<int>((h / 100) % 2) != pass) continue;
                float x = -hx + kCell * (static_cast<float>(i) + 0.2f + 0.6f * Unit(h / 7));
                float z = -hz + kCell * (static_cast<float>(j) + 0.2f + 0.6f * Unit(h / 13));
                if (!Visible(scene, s, x, z, size)) continue;
                if (!texture && !(texture = Texture(batch, sprite, scene))) break;
                Put(batch, scene, texture, {x, 0, z}, s, size / 2, size / 2);
            }
        }
    }
}

// A pavement: its grey, a kerb of lighter stone along its edge with the gutter's dark line,
// and the joints of its slabs across the walk.
void ArtPainter::DrawPavement(GeometryBatch& batch, const Scene& scene, const Shape& s) {
    float hx = s.size.x / 2, hz = s.size.z / 2;
    PutFlat(batch, scene, s, -hx, -hz, hx, hz, ToSdl(s.color));
    float walk = s.variant > 0 ? static_cast<float>(s.variant) : 4, kerb = 0.35f, gutter = 0.1f, joint = 0.06f;
    SDL_Color stone = Scaled(s.color, 1.14f), dark = Scaled(s.color, 0.55f), seam = Scaled(s.color, 0.9f);
    struct Side {
        float x0, z0, x1, z1;
    };
    // Each side of the block: the kerb, then joints across the walk every 1.5 m and one along it.
    for (int side = 0; side < 4; ++side) {
        bool alongX = side < 2;
        float sign = side % 2 ? -1.0f : 1.0f;
        float half = alongX ? hx : hz, across = alongX ? hz : hx;
        auto rect = [&](float a0, float a1, float d0, float d1, SDL_Color c) {
            // a along the side, d inward from the edge
            float e0 = sign * (across - d0), e1 = sign * (across - d1);
            if (alongX) {
                PutFlat(batch, scene, s, a0, std::min(e0, e1), a1, std::max(e0, e1), c);
            } else {
                PutFlat(batch, scene, s, std::min(e0, e1), a0, std::max(e0, e1), a1, c);
            }
        };
        auto visible = [&](float a, float d) {
            float e = sign * (across - d);
            return alongX ? Visible(scene, s, a, e, 6) : Visible(scene, s, e, a, 6);
        };
        for (float a = -half; a < half; a += 12) {  // in stretches of 12 m, each looked at once
            float a1 = std::min(a + 12, half);
            if (!visible((a + a1) / 2, walk / 2)) continue;
            rect(a, a1, 0, gutter, dark);
            rect(a, a1, gutter, kerb, stone);
            rect(a, a1, walk * 0.55f, walk * 0.55f + joint, seam);
            for (float j = std::ceil(a / 1.5f) * 1.5f; j < a1; j += 1.5f) rect(j, j + joint, kerb, walk, seam);
        }
    }
}

// A lane line: 3 m painted, 6 m clear, along the box's long side.
void ArtPainter::DrawDashes(GeometryBatch& batch, const Scene& scene, const Shape& s) {
    bool alongX = s.size.x > s.size.z;
    float length = alongX ? s.size.x : s.size.z, width = alongX ? s.size.z : s.size.x;
    SDL_Color c = ToSdl(s.color);
    for (float a = -length / 2; a + 3 <= length / 2 + 1e-3f; a += 9) {
        float mid = a + 1.5f;
        if (!(alongX ? Visible(scene, s, mid, 0, 3) : Visible(scene, s, 0, mid, 3))) continue;
        if (alongX) {
            PutFlat(batch, scene, s, a, -width / 2, a + 3, width / 2, c);
        } else {
            PutFlat(batch, scene, s, -width / 2, a, width / 2, a + 3, c);
        }
    }
}
