/*
 * Shapes are signed distance functions with a bounding box, and Intersect, Subtract and Grow build
 * new ones by arithmetic on those distances. The shape builders take the frame last set by Place
 * and bake it into the region. Fill reads the current frame again to find where a colour is asked,
 * so Place should not change between building a region and filling it with a varying colour. Each
 * Fill is blended over what is already there, so call order is stacking order. Pixels finally
 * turns the premultiplied floats into straight 8-bit colour.
 */
#include "frontend/art/Canvas.h"

#include <algorithm>
#include <cmath>

namespace art {

// Opacity is untouched. A factor of 1.3 mixes in 30% white, so a channel of 0.5 becomes 0.65; from
// 2 upward the result is plain white.
Rgba Shade(Rgba c, float factor) {
    if (factor <= 1) return {c.r * factor, c.g * factor, c.b * factor, c.a};
    float t = std::min(factor - 1, 1.0f);
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

// Opacity is mixed like the colours, and t is not clamped: outside 0 to 1 the result runs past a
// or b.
Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba WithAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }

// The larger distance is negative only where both are, hence inside both. Disjoint boxes give an
// inverted box, but the distance still keeps the result empty.
Region Intersect(const Region& a, const Region& b) {
    return {[a, b](float x, float y) { return std::max(a.distance(x, y), b.distance(x, y)); },
            {std::max(a.bounds.x0, b.bounds.x0), std::max(a.bounds.y0, b.bounds.y0), std::min(a.bounds.x1, b.bounds.x1),
             std::min(a.bounds.y1, b.bounds.y1)}};
}

// Negating b's distance swaps its inside and outside. Cutting cannot enlarge a, so its box still
// holds. Subtracting a region's own shrunk copy leaves a rim: Grow by -0.2 gives a band 0.2 m
// wide.
Region Subtract(const Region& a, const Region& b) {
    return {[a, b](float x, float y) { return std::max(a.distance(x, y), -b.distance(x, y)); }, a.bounds};
}

Region Grow(const Region& a, float metres) {
    // A shrunk region keeps the old box, which is merely larger than it needs to be.
    float m = std::max(metres, 0.0f);
    return {[a, metres](float x, float y) { return a.distance(x, y) - metres; },
            {a.bounds.x0 - m, a.bounds.y0 - m, a.bounds.x1 + m, a.bounds.y1 + m}};
}

Canvas::Canvas(int width, int height, float pixelsPerMetre)
    : width_(width), height_(height), ppm_(pixelsPerMetre), premultiplied_(static_cast<std::size_t>(width * height * 4), 0.0f) {}

// Replaces the frame instead of adding to the previous one. The scale must not be zero, since
// points are divided by it.
void Canvas::Place(float x, float y, float turnDegrees, float scale) {
    float a = turnDegrees * 0.0174532925f;
    frame_ = {x, y, std::cos(a), std::sin(a), scale};
}

// A region drawn in the current frame: a canvas point is taken back into the region's own
// frame, and its distance scaled out again; the bounds are the turned box's.
Region Canvas::InFrame(std::function<float(float, float)> local, Bounds b) const {
    // Copied, so a later Place does not move regions already built.
    Frame f = frame_;
    auto distance = [f, local](float x, float y) {
        float dx = (x - f.x) / f.scale, dy = (y - f.y) / f.scale;
        // Clockwise turn: undo it by turning the point counter-clockwise.
        float lx = dx * f.cosA - dy * f.sinA, ly = dx * f.sinA + dy * f.cosA;
        // Without the scaling, an edge in a frame of scale 2 would fade over twice the intended
        // width.
        return local(lx, ly) * f.scale;
    };
    // Starts inside out, so that the first corner sets all four limits.
    Bounds out{1e9f, 1e9f, -1e9f, -1e9f};
    for (float cx : {b.x0, b.x1}) {
        for (float cy : {b.y0, b.y1}) {
            // The forward turn, the inverse of the one above: at 90 degrees the local point (0, 1)
            // lands at (1, 0), which is clockwise.
            float x = f.x + (cx * f.cosA + cy * f.sinA) * f.scale, y = f.y + (-cx * f.sinA + cy * f.cosA) * f.scale;
            out = {std::min(out.x0, x), std::min(out.y0, y), std::max(out.x1, x), std::max(out.y1, y)};
        }
    }
    return {distance, out};
}

Region Canvas::Circle(float x, float y, float radius) const {
    return InFrame([x, y, radius](float px, float py) { return std::hypot(px - x, py - y) - radius; },
                   {x - radius, y - radius, x + radius, y + radius});
}

// The ellipse's implicit value over its gradient: close to the true distance near the edge, which
// is where coverage is read.
Region Canvas::Ellipse(float x, float y, float rx, float ry) const {
    return InFrame(
        [x, y, rx, ry](float px, float py) {
            float u = (px - x) / rx, v = (py - y) / ry;
            // The floors here and below avoid dividing by zero at the centre, which comes out as
            // far inside.
            float k = std::max(std::hypot(u, v), 1e-6f);
            float gradient = std::hypot(u / rx, v / ry) / k;
            return (k - 1) / std::max(gradient, 1e-6f);
        },
        {x - rx, y - ry, x + rx, y + ry});
}

Region Canvas::Box(float x, float y, float hx, float hy, float round, float roundFront) const {
    float front = roundFront < 0 ? round : roundFront;
    return InFrame(
        [x, y, hx, hy, round, front](float px, float py) {
            // The half of the box a point lies in picks its radius, capped so that a corner never
            // outgrows the box. Along straight sides the radius cancels out, so halves with
            // different rounding meet without a step.
            float r = std::min(py > y ? front : round, std::min(hx, hy));
            float qx = std::abs(px - x) - hx + r, qy = std::abs(py - y) - hy + r;
            float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
            return outside + std::min(std::max(qx, qy), 0.0f) - r;
        },
        {x - hx, y - hy, x + hx, y + hy});
}

Region Canvas::Capsule(float x0, float y0, float x1, float y1, float radius) const {
    return InFrame(
        [=](float px, float py) {
            float ax = px - x0, ay = py - y0, bx = x1 - x0, by = y1 - y0;
            // The nearest point of the segment as a fraction of its length; clamping it makes the
            // round ends. The floor lets a segment of no length act as a circle.
            float t = std::clamp((ax * bx + ay * by) / std::max(bx * bx + by * by, 1e-9f), 0.0f, 1.0f);
            return std::hypot(ax - bx * t, ay - by * t) - radius;
        },
        {std::min(x0, x1) - radius, std::min(y0, y1) - radius, std::max(x0, x1) + radius, std::max(y0, y1) + radius});
}

// The largest distance past any edge: exact along the edges, a little short by sharp corners,
// which the rounding then softens.
Region Canvas::Polygon(const std::vector<std::pair<float, float>>& points, float round) const {
    // An edge as its unit outward normal and its offset along that normal.
    struct Edge {
        float nx, ny, c;
    };
    std::vector<Edge> edges;
    float area = 0;
    Bounds b{1e9f, 1e9f, -1e9f, -1e9f};
    for (std::size_t i = 0; i < points.size(); ++i) {
        auto [ax, ay] = points[i];
        auto [bx, by] = points[(i + 1) % points.size()];
        area += ax * by - bx * ay;
        b = {std::min(b.x0, ax), std::min(b.y0, ay), std::max(b.x1, ax), std::max(b.y1, ay)};
    }
    float sign = area > 0 ? 1.0f : -1.0f;  // outward normals whichever way the points turn
    for (std::size_t i = 0; i < points.size(); ++i) {
        auto [ax, ay] = points[i];
        auto [bx, by] = points[(i + 1) % points.size()];
        float ex = bx - ax, ey = by - ay, len = std::max(std::hypot(ex, ey), 1e-9f);
        float nx = sign * ey / len, ny = -sign * ex / len;
        edges.push_back({nx, ny, nx * ax + ny * ay});
    }
    return InFrame(
        [edges, round](float px, float py) {
            // The largest of the edge distances describes the overlap of half planes, which is why
            // the points must form a convex outline.
            float d = -1e9f;
            for (const Edge& e : edges) d = std::max(d, e.nx * px + e.ny * py - e.c - round);
            return d + round;
        },
        b);
}

void Canvas::Fill(const Region& region, Rgba colour, float soft) {
    Fill(region, [colour](float, float) { return colour; }, soft);
}

void Canvas::Fill(const Region& region, const std::function<Rgba(float, float)>& colourAt, float soft) {
    // At least one pixel, so hard edges are anti-aliased too. A soft width of 0.15 m at 40 pixels
    // per metre fades over 6 pixels.
    float edge = std::max(1.0f, soft * ppm_);  // pixels over which the edge fades
    float grow = edge / ppm_;
    auto column = [&](float x) { return static_cast<int>(std::floor(x * ppm_ + static_cast<float>(width_) / 2)); };
    auto row = [&](float y) { return static_cast<int>(std::floor(static_cast<float>(height_) / 2 - y * ppm_)); };
    // Limited to the picture, so regions may hang over its border. Rows run downward, so the top
    // row comes from y1.
    int i0 = std::max(0, column(region.bounds.x0 - grow)), i1 = std::min(width_ - 1, column(region.bounds.x1 + grow));
    int j0 = std::max(0, row(region.bounds.y1 + grow)), j1 = std::min(height_ - 1, row(region.bounds.y0 - grow));
    Frame f = frame_;
    for (int j = j0; j <= j1; ++j) {
        float y = (static_cast<float>(height_) / 2 - (static_cast<float>(j) + 0.5f)) / ppm_;
        for (int i = i0; i <= i1; ++i) {
            float x = (static_cast<float>(i) + 0.5f - static_cast<float>(width_) / 2) / ppm_;
            // A pixel centre exactly on the edge is half covered; half the fade width further in
            // it is fully covered, and as far out not at all. A soft shadow therefore spreads both
            // ways from its outline.
            float cover = std::clamp(0.5f - region.distance(x, y) * ppm_ / edge, 0.0f, 1.0f);
            if (cover <= 0) continue;
            // The colour is asked in the region's own frame, so that shading turns with it.
            float dx = (x - f.x) / f.scale, dy = (y - f.y) / f.scale;
            Rgba c = colourAt(dx * f.cosA - dy * f.sinA, dx * f.sinA + dy * f.cosA);
            float a = std::clamp(c.a, 0.0f, 1.0f) * cover;
            float* p = &premultiplied_[static_cast<std::size_t>((j * width_ + i) * 4)];
            // Source over destination: half opaque white over opaque black gives 0.5 in each
            // colour and an opacity of 1.
            p[0] = c.r * a + p[0] * (1 - a);
            p[1] = c.g * a + p[1] * (1 - a);
            p[2] = c.b * a + p[2] * (1 - a);
            p[3] = a + p[3] * (1 - a);
        }
    }
}

std::vector<std::uint8_t> Canvas::Pixels() const {
    std::vector<std::uint8_t> out(premultiplied_.size());
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    for (std::size_t i = 0; i < premultiplied_.size(); i += 4) {
        float a = premultiplied_[i + 3];
        // Undoes the premultiplication; a fully transparent pixel becomes black instead of
        // dividing by zero.
        float k = a > 1e-6f ? 1 / a : 0;
        out[i] = byte(premultiplied_[i] * k);
        out[i + 1] = byte(premultiplied_[i + 1] * k);
        out[i + 2] = byte(premultiplied_[i + 2] * k);
        out[i + 3] = byte(a);
    }
    return out;
}

}  // namespace art
