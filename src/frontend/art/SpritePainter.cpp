#include "frontend/art/SpritePainter.h"

#include <algorithm>
#include <cmath>

#include "frontend/art/detail/Painters.h"

namespace art {

float Extent(Picture picture) {
    switch (picture) {
        case Picture::Figure: return 1.8f;  // a waving arm reaches past the shoulders
        case Picture::Head: return 1.3f;    // hair past the head
        case Picture::Shadow: return 1.35f; // the soft edge
        default: return 1;
    }
}

Canvas Paint(const Sprite& s, float ppm) {
    float extent = Extent(s.picture);
    auto pixels = [ppm, extent](float metres) { return std::max(2, static_cast<int>(std::ceil(metres * extent * ppm))); };
    Canvas c(pixels(s.sizeX), pixels(s.sizeY), ppm);
    float size = std::min(s.sizeX, s.sizeY);
    switch (s.picture) {
        case Picture::Taxi: detail::PaintTaxi(c, s.variant, s.paint, s.sizeX, s.sizeY); break;
        case Picture::Car: detail::PaintCar(c, s.variant, s.paint, s.sizeX, s.sizeY); break;
        case Picture::Figure: detail::PaintFigure(c, s.variant, s.paint, s.frame, size); break;
        case Picture::Head: detail::PaintHead(c, s.variant, s.paint, size); break;
        case Picture::PizzaBox: detail::PaintPizzaBox(c, s.paint, s.sizeX, s.sizeY); break;
        case Picture::Tree: detail::PaintTree(c, s.variant, s.paint, size); break;
        case Picture::Cone: detail::PaintCone(c, s.paint, size); break;
        case Picture::Zone: detail::PaintZone(c, s.variant, s.paint, s.sizeX, s.sizeY); break;
        case Picture::AirCon:
        case Picture::Vent:
        case Picture::Skylight: detail::PaintRoofDetail(c, s.picture, s.paint, s.sizeX, s.sizeY); break;
        case Picture::Tuft:
        case Picture::Flowers: detail::PaintLawnDetail(c, s.picture, s.variant, s.paint, size); break;
        case Picture::Shadow: {
            // Black, its edge fading over a quarter of a metre; a box's corners well rounded.
            float hx = s.sizeX / 2, hy = s.sizeY / 2;
            Region shape = s.variant == 1 ? c.Circle(0, 0, size / 2 * 0.9f) : c.Box(0, 0, hx * 0.9f, hy * 0.95f, std::min(hx, hy) * 0.45f);
            c.Fill(shape, Rgba{0, 0, 0, 0.42f}, 0.25f);
            break;
        }
    }
    return c;
}

Canvas PaintIcon(int pixels) {
    Canvas c(pixels, pixels, static_cast<float>(pixels));  // the icon is one "metre" across
    Region tile = c.Box(0, 0, 0.48f, 0.48f, 0.11f);
    c.Fill(tile, [](float x, float y) { return Mix(Rgba{0.07f, 0.14f, 0.34f, 1}, Rgba{0.15f, 0.35f, 0.68f, 1}, std::clamp(0.5f + y - x * 0.3f, 0.0f, 1.0f)); });
    c.Fill(Subtract(tile, Grow(tile, -0.025f)), Rgba{0.03f, 0.06f, 0.16f, 1});
    // The taxi, driving up and to the right, a bold dark edge round it for the smallest sizes.
    float scale = 0.8f / 4.4f;
    c.Place(-0.07f, 0.05f, 40, scale);
    c.Fill(c.Box(0, 0, 1.08f, 2.3f, 0.5f), Rgba{0.02f, 0.03f, 0.08f, 1});
    detail::PaintTaxi(c, 0, Rgba{1, 0.8f, 0.08f, 1}, 2.0f, 4.4f);
    c.ResetPlace();
    // The pizza it brings, in front at the lower right.
    c.Fill(c.Circle(0.23f, -0.22f, 0.2f), Rgba{0.02f, 0.03f, 0.08f, 1});
    detail::PaintPizza(c, 0.23f, -0.22f, 0.17f);
    return c;
}

}  // namespace art
