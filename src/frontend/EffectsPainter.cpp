#include "frontend/EffectsPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/Effects.h"
#include "platform/Engine.h"

using namespace draw;

namespace {

constexpr float kMarkWidth = 0.28f;  // metres: a tyre's streak
constexpr float kMarkOpacity = 0.55f;
constexpr float kPuffStart = 0.5f, kPuffGrowth = 2.2f;  // metres across, and growth over its life
constexpr float kSparkTrail = 0.06f;                    // seconds of flight a spark's streak shows
constexpr float kSparkMinPixels = 10;                   // a streak's length at the least
constexpr float kFlashSeconds = 0.12f, kFlashMetres = 1.0f, kFlashMinPixels = 10;
constexpr int kSides = 10;  // of a drawn puff or flash

// A quad of `width` metres' thickness along a segment on the screen.
void Streak(GeometryBatch& batch, SDL_FPoint a, SDL_FPoint b, float width, SDL_Color colour) {
    float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
    if (len < 1e-3f) return;
    float nx = -dy / len * width / 2, ny = dx / len * width / 2;
    const SDL_FPoint corners[4] = {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
    batch.Quad(corners, colour);
}

void Disc(GeometryBatch& batch, SDL_FPoint c, float r, SDL_Color colour) {
    for (int k = 0; k < kSides; ++k) {
        float a0 = 6.2831853f * static_cast<float>(k) / kSides, a1 = 6.2831853f * static_cast<float>(k + 1) / kSides;
        batch.Triangle(c, SDL_FPoint{c.x + std::cos(a0) * r, c.y + std::sin(a0) * r}, SDL_FPoint{c.x + std::cos(a1) * r, c.y + std::sin(a1) * r}, colour);
    }
}

}  // namespace

void EffectsPainter::DrawMarks(GeometryBatch& batch, const Engine& engine, const View& view) {
    for (const Effects* effects : engine.drawLists().effects()) {
        double now = effects->now();
        const auto& marks = effects->marks();
        for (std::size_t i = 0; i < marks.size(); ++i) {
            const Effects::Mark& m = marks[i];
            float left = 1 - static_cast<float>((now - m.time) / Effects::kMarkSeconds);
            if (left <= 0) continue;
            Streak(batch, view.ToScreen(m.from), view.ToScreen(m.to), kMarkWidth * view.ppm, SDL_Color{20, 20, 22, static_cast<Uint8>(255 * kMarkOpacity * left)});
        }
    }
}

void EffectsPainter::DrawAir(GeometryBatch& batch, const Engine& engine, const View& view) {
    for (const Effects* effects : engine.drawLists().effects()) {
        double now = effects->now();
        const auto& puffs = effects->puffs();
        for (std::size_t i = 0; i < puffs.size(); ++i) {
            const Effects::Puff& p = puffs[i];
            float age = static_cast<float>((now - p.time) / Effects::kPuffSeconds);
            if (age < 0 || age >= 1) continue;
            // A puff swells and thins out, drifting a little downwind (to the east).
            float r = (kPuffStart + kPuffGrowth * age * (0.7f + 0.6f * p.seed)) / 2 * view.ppm;
            SDL_FPoint c = view.ToScreen(p.at + Vec3{age * (0.6f + p.seed), 0, age * (p.seed - 0.5f)});
            Disc(batch, c, r, SDL_Color{225, 225, 220, static_cast<Uint8>(170 * (1 - age) * (1 - age))});
        }
        const auto& sparks = effects->sparks();
        for (std::size_t i = 0; i < sparks.size(); ++i) {
            const Effects::Spark& s = sparks[i];
            float t = static_cast<float>(now - s.time);
            float left = 1 - t / static_cast<float>(Effects::kSparkSeconds);
            if (t < 0 || left <= 0) continue;
            // A flash where the cars met, in the first moment of the burst.
            if (t < kFlashSeconds) {
                float r = std::max(kFlashMinPixels, kFlashMetres * view.ppm) * (1 - t / kFlashSeconds * 0.5f);
                Disc(batch, view.ToScreen(s.at), r, SDL_Color{255, 245, 200, static_cast<Uint8>(60 * (1 - t / kFlashSeconds))});
            }
            // Each spark flies out and slows; its streak is the last moment of its flight, long
            // enough to be seen from high up.
            float flown = t * (1 - 0.5f * t / static_cast<float>(Effects::kSparkSeconds));
            SDL_FPoint head = view.ToScreen(s.at + s.velocity * flown);
            SDL_FPoint tail = view.ToScreen(s.at + s.velocity * std::max(0.0f, flown - kSparkTrail));
            float dx = head.x - tail.x, dy = head.y - tail.y, len = std::sqrt(dx * dx + dy * dy);
            if (len < kSparkMinPixels && len > 1e-3f) {
                tail = {head.x - dx / len * kSparkMinPixels, head.y - dy / len * kSparkMinPixels};
            }
            Uint8 g = static_cast<Uint8>(150 + 100 * left);
            Streak(batch, tail, head, std::max(3.0f, 0.12f * view.ppm), SDL_Color{255, g, 60, static_cast<Uint8>(255 * std::min(1.0f, 2 * left))});
        }
    }
}
