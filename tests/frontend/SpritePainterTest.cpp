#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "frontend/art/SpritePainter.h"

namespace {

using art::Picture;
using art::Rgba;

// A painted car, read pixel by pixel: colour 0 to 1, opacity 0 to 255.
struct Painted {
    art::Canvas canvas;
    std::vector<std::uint8_t> px;
    explicit Painted(const art::Sprite& s, float ppm = 64) : canvas(art::Paint(s, ppm)), px(canvas.Pixels()) {}
    const std::uint8_t* At(int x, int y) const { return &px[static_cast<std::size_t>((y * canvas.width() + x) * 4)]; }
    int Alpha(int x, int y) const { return At(x, y)[3]; }
    // The pixel is the car's paint, shaded: opaque, and pointing the paint's way in colour.
    bool IsPaint(int x, int y, Rgba paint) const {
        const std::uint8_t* p = At(x, y);
        float r = p[0] / 255.0f, g = p[1] / 255.0f, b = p[2] / 255.0f;
        float dot = r * paint.r + g * paint.g + b * paint.b;
        float cosine = dot / (std::hypot(r, g, b) * std::hypot(paint.r, paint.g, paint.b) + 1e-6f);
        return p[3] == 255 && cosine > 0.97f && std::hypot(r, g, b) > 0.5f * std::hypot(paint.r, paint.g, paint.b);
    }
    // Glass: opaque, dark and bluish.
    bool IsGlass(int x, int y) const {
        const std::uint8_t* p = At(x, y);
        return p[3] == 255 && p[0] + p[1] + p[2] < 3 * 130 && p[2] >= p[1] && p[2] > p[0];
    }
};

struct CarCase {
    Picture picture;
    int model;
};
void PrintTo(const CarCase& c, std::ostream* os) { *os << (c.picture == Picture::Taxi ? "taxi " : "traffic model ") << c.model; }

class CarSpriteTest : public ::testing::TestWithParam<CarCase> {};

// Every taxi and traffic model, as a player sees it from above: a painted body with a bonnet ahead
// of a dark windscreen, nothing outside its rounded corners, soft edges, the same pixels each time.
TEST_P(CarSpriteTest, IsAPaintedBodyWithAWindscreenAndSoftEdges) {
    const Rgba paint{0.2f, 0.75f, 0.3f, 1};
    const art::Sprite sprite{GetParam().picture, GetParam().model, paint, 0, 2.0f, 4.4f};
    Painted car(sprite);
    int w = car.canvas.width(), h = car.canvas.height();
    ASSERT_EQ(w, 128);
    ASSERT_EQ(h, 282);

    // Nothing at the corners: the body's are rounded.
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) EXPECT_EQ(car.Alpha(x, y), 0) << x << "," << y;

    // Down the middle from the nose: paint (the bonnet), then glass (the windscreen) before the
    // middle of the car.
    int bonnet = -1, windscreen = -1;
    for (int y = 0; y < h / 2; ++y) {
        if (bonnet < 0 && car.IsPaint(w / 2, y, paint)) bonnet = y;
        if (bonnet >= 0 && car.IsGlass(w / 2, y)) {
            windscreen = y;
            break;
        }
    }
    EXPECT_GE(bonnet, 0) << "no paint on the bonnet";
    EXPECT_GT(windscreen, bonnet + 10) << "no windscreen behind the bonnet";

    // Most of the footprint is painted body.
    int painted = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) painted += car.IsPaint(x, y, paint);
    }
    EXPECT_GT(painted, w * h / 4);

    // Across the middle, from the side (between the wheels) inward: clear, then a soft edge of
    // partly covered pixels, then the opaque body.
    int y = h / 2, x = 0;
    while (x < w / 2 && car.Alpha(x, y) == 0) ++x;
    EXPECT_GT(x, 0) << "the body fills the footprint to its side";
    int soft = 0;
    while (x < w / 2 && car.Alpha(x, y) < 255) ++soft, ++x;
    EXPECT_GE(soft, 1) << "a hard, jagged edge";
    EXPECT_LE(soft, 3) << "a blurred edge";

    // The same inputs paint the same pixels; another paint paints others.
    EXPECT_EQ(Painted(sprite).px, car.px);
    art::Sprite red = sprite;
    red.paint = {0.8f, 0.15f, 0.15f, 1};
    EXPECT_NE(Painted(red).px, car.px);
}

std::vector<CarCase> AllCars() {
    std::vector<CarCase> cases;
    for (int m = 0; m < art::kTaxiModelCount; ++m) cases.push_back({Picture::Taxi, m});
    for (int m = 0; m < art::kCarModelCount; ++m) cases.push_back({Picture::Car, m});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryModel, CarSpriteTest, ::testing::ValuesIn(AllCars()), [](const auto& info) {
    return std::string(info.param.picture == Picture::Taxi ? "Taxi" : "Car") + std::to_string(info.param.model);
});

}  // namespace
