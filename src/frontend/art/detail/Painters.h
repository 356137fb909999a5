#pragma once

#include "frontend/art/SpritePainter.h"

// The painters of each family of pictures, each drawing into the canvas's current frame with the
// footprint centred on its origin. SpritePainter.cpp dispatches to them.
namespace art::detail {

void PaintTaxi(Canvas& c, int model, Rgba paint, float sizeX, float sizeY);
void PaintCar(Canvas& c, int model, Rgba paint, float sizeX, float sizeY);

void PaintFigure(Canvas& c, int look, Rgba clothes, int frame, float size);
void PaintHead(Canvas& c, int look, Rgba skin, float size);
void PaintPizzaBox(Canvas& c, Rgba card, float sizeX, float sizeY);
void PaintPizza(Canvas& c, float x, float y, float radius);

void PaintTree(Canvas& c, int variant, Rgba leaves, float size);
void PaintCone(Canvas& c, Rgba orange, float size);
void PaintZone(Canvas& c, int icon, Rgba glow, float sizeX, float sizeY);
void PaintRoofDetail(Canvas& c, Picture detail, Rgba roof, float sizeX, float sizeY);
void PaintLawnDetail(Canvas& c, Picture detail, int variant, Rgba grass, float size);

// A small deterministic hash for choosing among looks: the same inputs, the same choice.
inline unsigned Hash(unsigned a, unsigned b = 0) {
    unsigned h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

}  // namespace art::detail
