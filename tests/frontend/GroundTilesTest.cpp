#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "frontend/GroundTiles.h"
#include "frontend/detail/Draw.h"
#include "platform/Engine.h"
#include "platform/Shape.h"
#include "support/OffscreenDrivers.h"
#include "support/PixelCount.h"

namespace {

constexpr int kW = 320, kH = 180;

// A lot of grey ground crossed by coloured bars, seen by a view turned some way, in a window of
// SDL's offscreen driver drawn by its software renderer: the ground laid from tiles must show
// what drawing it straight shows, and a changed bar must show in the very next frame.
class GroundTilesTest : public ::testing::TestWithParam<float> {
protected:
    static void SetUpTestSuite() { UseOffscreenDrivers(); }
    GroundTilesTest() : engine([] {
        EngineOptions o;
        o.echoLog = false;
        return o;
    }()) {
        engine.scenes().Register("bars", [this](Scene& s) {
            auto add = [&](const char* name, Vec3 at, Vec3 size, Color c, int layer) {
                SceneNode& n = s.root().AddChild(name);
                n.SetPosition(at);
                shapes.push_back(&n.AddComponent<Shape>(Shape::Kind::Box, size, c, layer));
            };
            add("lot", {0, 0, 0}, {120, 0, 120}, Color{0.5f, 0.5f, 0.5f, 1}, Shape::kGround);
            add("road", {3, 0, -2}, {60, 0, 7}, Color{0.1f, 0.1f, 0.12f, 1}, Shape::kRoad);
            add("line", {-4, 0, 5}, {0.4f, 0, 40}, Color{1, 1, 1, 1}, Shape::kMarking);
            add("bay", {10, 0, 8}, {6, 0, 3}, Color{0.1f, 0.6f, 0.9f, 1}, Shape::kMarking);
        });
        engine.LoadScene("bars");
    }
    void SetUp() override {
        window = SDL_CreateWindow("tiles", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        float yaw = GetParam() * draw::kDegToRad;
        view = draw::View{kW / 2.0f, kH / 2.0f, kH / 27.0f, std::sin(yaw), std::cos(yaw), Vec3{2, 0, 1}};
    }
    void TearDown() override {
        tiles.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
    // Paints plain boxes, as the world painter's shapes without pictures; counts the straight
    // draws (those of the whole viewport) apart from the tiles'.
    bool Paint(const draw::View& at, float width, float height, const std::vector<const Shape*>& list) {
        if (width == kW && height == kH) ++straight;
        for (const Shape* s : list) {
            Vec3 p = s->node().position();
            float hx = s->size.x / 2, hz = s->size.z / 2;
            std::vector<SDL_FPoint> corners;
            for (Vec3 c : {Vec3{-hx, 0, -hz}, Vec3{hx, 0, -hz}, Vec3{hx, 0, hz}, Vec3{-hx, 0, hz}}) corners.push_back(at.ToScreen(p + c));
            draw::FillPolygon(renderer, corners, draw::ToSdl(s->color));
        }
        return true;
    }
    std::vector<unsigned char> Capture() {
        std::vector<unsigned char> rgba(static_cast<std::size_t>(kW * kH * 4));
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, rgba.data(), kW * 4);
        return rgba;
    }
    void Clear() {
        SDL_SetRenderDrawColor(renderer, draw::kBackdrop.r, draw::kBackdrop.g, draw::kBackdrop.b, 255);
        SDL_RenderClear(renderer);
    }
    std::vector<unsigned char> Straight() {
        Clear();
        int before = straight;
        Paint(view, kW, kH, {shapes.begin(), shapes.end()});
        straight = before;
        return Capture();
    }
    std::vector<unsigned char> Tiled() {
        Clear();
        std::vector<const Shape*> list(shapes.begin(), shapes.end());
        straight = 0;
        tiles->Draw(renderer, view, kW, kH, 3, list, list, [this](const draw::View& at, float w, float h, const std::vector<const Shape*>& l) {
            return Paint(at, w, h, l);
        });
        return Capture();
    }
    // The share of pixels that differ by more than a few steps of a channel.
    static double Differ(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
        int n = 0;
        for (std::size_t i = 0; i < a.size(); i += 4) {
            n += std::abs(a[i] - b[i]) > 3 || std::abs(a[i + 1] - b[i + 1]) > 3 || std::abs(a[i + 2] - b[i + 2]) > 3;
        }
        return static_cast<double>(n) / (kW * kH);
    }

    Engine engine;
    std::vector<Shape*> shapes;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<GroundTiles> tiles = std::make_unique<GroundTiles>();
    draw::View view{};
    int straight = 0;
};

TEST_P(GroundTilesTest, TheGroundFromTilesShowsWhatDrawingItStraightShows) {
    std::vector<unsigned char> reference = Straight();
    // The first frame paints a few tiles and draws the rest straight.
    EXPECT_LT(Differ(reference, Tiled()), 0.03);
    std::vector<unsigned char> later;
    for (int i = 0; i < 10; ++i) later = Tiled();
    EXPECT_EQ(straight, 0) << "once its tiles are painted, the view is laid from them";
    // Resampled: the bars' edges may move by a pixel, nothing more.
    EXPECT_LT(Differ(reference, later), 0.03);
    // The white line, under 3 pixels wide, loses at most a column to the nearest tile pixel, and
    // never widens or blurs away.
    int line = CountNear(reference, kW, 0, 0, kW, kH, 255, 255, 255, 4), tiled = CountNear(later, kW, 0, 0, kW, kH, 255, 255, 255, 4);
    EXPECT_GE(tiled, line / 2);
    EXPECT_LE(tiled, line * 11 / 10);
}

TEST_P(GroundTilesTest, AChangedBarShowsInTheNextFrame) {
    for (int i = 0; i < 10; ++i) Tiled();
    shapes[3]->color = Color{1, 0, 1, 1};
    std::vector<unsigned char> changed = Tiled();
    std::vector<unsigned char> reference = Straight();
    int magenta = CountNear(reference, kW, 0, 0, kW, kH, 255, 0, 255, 4);
    ASSERT_GT(magenta, 200);
    EXPECT_NEAR(CountNear(changed, kW, 0, 0, kW, kH, 255, 0, 255, 4), magenta, magenta * 0.05);
    shapes[3]->color = Color{0.1f, 0.6f, 0.9f, 1};
    EXPECT_EQ(CountNear(Tiled(), kW, 0, 0, kW, kH, 255, 0, 255, 4), 0) << "and changed back, the tiles painted before do not come back stale";
}

INSTANTIATE_TEST_SUITE_P(Headings, GroundTilesTest, ::testing::Values(0.0f, 30.0f, 90.0f, 137.0f));

}  // namespace
