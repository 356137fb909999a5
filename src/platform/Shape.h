#pragma once

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Vec3.h"

// How a world node looks from above: a box (size.x by size.z metres) or a circle, in a colour,
// on a layer (higher draws over lower). Buildings cast a shadow by their height at the higher
// quality levels. The front end draws every active shape through the main camera.
class Shape : public Component {
public:
    enum class Kind { Box, Circle };
    enum Layer : int { kGround = 0, kRoad = 1, kMarking = 2, kZone = 3, kFigure = 4, kCar = 5, kBuilding = 6, kTree = 7 };
    // What the shape depicts: the front end paints a picture of it over the shape's footprint,
    // in the shape's colour as the paint (None: the plain box or circle). `variant` picks the
    // model, look or arrangement: the taxi's number less one, the traffic model, the figure's
    // look, the bay's icon (0 a person, 1 a pizza, 2 a flag), a pavement's walk width in metres.
    // Roofs, lawns and pavements are their colour with details laid on; Dashes is a lane line
    // along the box's long side, 3 m painted, 6 m clear.
    enum class Art { None, Taxi, Car, Figure, Head, PizzaBox, Tree, Cone, Roof, Lawn, Pavement, Zone, Dashes };

    Shape() = default;
    Shape(Kind kind_, Vec3 size_, Color color_, int layer_, float height_ = 0)
        : kind(kind_), size(size_), color(color_), layer(layer_), height(height_) {}

    Kind kind = Kind::Box;
    Vec3 size{1, 0, 1};   // metres along the node's x and z (a circle's diameter is size.x)
    Color color;
    int layer = kGround;
    float height = 0;     // metres: buildings' shadows grow with it
    Vec3 offset;          // from the node, in its frame
    Art art = Art::None;
    int variant = 0;
    // The whole shape, its picture and all, drawn this opaque: below 1 it is see-through (the
    // ghost of a best run) and casts no shadow.
    float opacity = 1;
};
