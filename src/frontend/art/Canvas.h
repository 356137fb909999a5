#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// A picture being painted: 8-bit RGBA pixels (straight alpha, rows from the top) over a piece of
// ground measured in metres. The origin is the picture's centre, x runs right and y forward (up
// the picture), so a car painted nose up faces +y. Every fill is a region given by its signed
// distance (metres, negative inside) and a colour; a pixel is covered by the fraction of it that
// lies inside, read from the distance at its centre, which anti-aliases every edge over one pixel
// without supersampling. No SDL here: the front end turns the pixels into textures.
namespace art {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

// A colour scaled toward black (factor below 1) or toward white (above 1, the excess mixes white in).
Rgba Shade(Rgba c, float factor);
Rgba Mix(Rgba a, Rgba b, float t);
Rgba WithAlpha(Rgba c, float a);

struct Bounds {
    float x0, y0, x1, y1;  // metres
};

// A region: its signed distance at a point and the box outside which it is surely empty.
struct Region {
    std::function<float(float, float)> distance;
    Bounds bounds;
};

Region Intersect(const Region& a, const Region& b);
Region Subtract(const Region& a, const Region& b);
// The region grown (positive) or shrunk (negative) by metres.
Region Grow(const Region& a, float metres);

class Canvas {
public:
    Canvas(int width, int height, float pixelsPerMetre);

    int width() const { return width_; }
    int height() const { return height_; }
    float pixelsPerMetre() const { return ppm_; }
    float halfWidth() const { return static_cast<float>(width_) / ppm_ / 2; }    // metres
    float halfHeight() const { return static_cast<float>(height_) / ppm_ / 2; }  // metres

    // Where the next regions stand: their own frame shifted by (x, y) metres, turned clockwise by
    // degrees and scaled, so a painter can draw its picture anywhere (the game's icon places a car).
    void Place(float x, float y, float turnDegrees = 0, float scale = 1);
    void ResetPlace() { Place(0, 0); }

    // Regions in the current frame.
    Region Circle(float x, float y, float radius) const;
    Region Ellipse(float x, float y, float radiusX, float radiusY) const;
    // A box of half sizes, corners rounded by `round` metres (front corners may differ: `roundFront`
    // for the corners at +y, negative for the same as the back).
    Region Box(float x, float y, float halfX, float halfY, float round = 0, float roundFront = -1) const;
    Region Capsule(float x0, float y0, float x1, float y1, float radius) const;
    // A convex polygon, points in either order of turning, corners rounded by `round` metres.
    Region Polygon(const std::vector<std::pair<float, float>>& points, float round = 0) const;

    // Paints a region in a colour, or in a colour that varies across it (its position in the
    // region's own frame, metres). `soft` widens the edge to that many metres, for shadows.
    void Fill(const Region& region, Rgba colour, float soft = 0);
    void Fill(const Region& region, const std::function<Rgba(float, float)>& colourAt, float soft = 0);

    // The picture as 8-bit RGBA, straight alpha, rows from the top.
    std::vector<std::uint8_t> Pixels() const;

private:
    struct Frame {
        float x = 0, y = 0, cosA = 1, sinA = 0, scale = 1;
    };
    Region InFrame(std::function<float(float, float)> local, Bounds localBounds) const;

    int width_, height_;
    float ppm_;
    Frame frame_;
    std::vector<float> premultiplied_;  // r g b a, each times the opacity
};

}  // namespace art
