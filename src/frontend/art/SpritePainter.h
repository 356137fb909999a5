#pragma once

#include <cstdint>
#include <vector>

#include "frontend/art/Canvas.h"

// The game's pictures, painted by code at whatever scale the view needs: cars and taxis, figures,
// trees, cones, roof details, lawn tufts, the parking bays and the game's icon. Each picture is
// painted over its shape's footprint (times Extent(), for what reaches past it: a waving arm, a
// soft shadow), nose or face toward +y, in the shape's colour as its paint.
//
// Changing a car's paint: the taxis' colours are the `.paint` fields of kCars in
// src/scenes/TaxiFleet.cpp, the traffic's the kCarPaints table in src/scenes/CityBuilder.cpp; a
// picture takes its paint from the shape, so nothing here changes.
//
// Adding a model: a traffic model is a row of kCarModels in CarArt.cpp (its proportions: width,
// bonnet, windscreen, roof, rear window, load bed), picked by the Shape's `variant`; raise
// kCarModelCount here and CityBuilder.cpp's choice of variant follows it. A taxi model is a row of
// kTaxiModels, one per car of the fleet in the same order as kCars.
namespace art {

enum class Picture : std::uint8_t {
    Taxi,      // variant: the fleet's car, 0 to kTaxiModelCount - 1
    Car,       // variant: the traffic model, 0 to kCarModelCount - 1
    Figure,    // variant: the look; frame: see kStand, kWave..., kWalk...
    Head,      // variant: the look
    PizzaBox,
    Tree,      // variant: the crown's arrangement
    Cone,
    Zone,      // variant: the bay's icon, a ZoneIcon
    AirCon,    // roof details
    Vent,
    Skylight,
    Tuft,      // lawn details
    Flowers,
    Shadow,    // variant 0 a rounded box, 1 a disc; painted black, soft edged
};

enum ZoneIcon : int { kPersonIcon = 0, kPizzaIcon = 1, kFlagIcon = 2 };

constexpr int kTaxiModelCount = 5;
constexpr int kCarModelCount = 6;
constexpr int kTreeVariants = 3;
constexpr int kLookCount = 7;  // woman, girl, teen, man, oldman, boy, waiting

// A figure's frames: standing, four of a wave (the raised hand swings), four of a walk.
constexpr int kStand = 0, kWaveFirst = 1, kWaveFrames = 4, kWalkFirst = 5, kWalkFrames = 4;

struct Sprite {
    Picture picture = Picture::Car;
    int variant = 0;
    Rgba paint;
    int frame = 0;
    float sizeX = 1, sizeY = 1;  // the footprint, metres (the shape's size.x and size.z)
};

// How much larger than the footprint the picture is, each way.
float Extent(Picture picture);

// The picture painted at pixelsPerMetre; the same sprite and scale paint the same pixels.
Canvas Paint(const Sprite& sprite, float pixelsPerMetre);

// The game's icon, `pixels` square: a yellow taxi carrying a pizza on a round-cornered tile.
Canvas PaintIcon(int pixels);

}  // namespace art
