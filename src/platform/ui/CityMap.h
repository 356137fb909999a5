#pragma once

#include "platform/Component.h"
#include "platform/Vec3.h"

// The city map on the screen: a radar round the player, heading up as the driving view is (the
// player's arrow always points up), drawn by the frontend into this UI node's rect over the
// node's own image (the map's opaque backdrop). Targets beyond the range sit on the map's edge
// in their direction. The map is not drawn while a dialog or card lies over its rect or spans
// most of the screen, and it moves by `spareOffset` while the current target would be under it.
class CityMap : public Component {
public:
    float range = 160;       // metres of the ground from the player to the nearest edge of the map
    Vec2 spareOffset{0, 0};  // reference pixels from the map's place to the free corner it moves to
};
