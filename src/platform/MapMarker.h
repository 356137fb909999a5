#pragma once

#include <string>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Vec3.h"

// What the city map shows of a node: a street, a block, a named place, the player, a target.
// The front end draws every active marker into each active CityMap; the node's position (and
// size, for areas) places it.
class MapMarker : public Component {
public:
    enum class Kind { Street, Buildings, Park, Lot, Landmark, Place, Player, PickUp, DropOff, Goal };

    MapMarker() = default;
    MapMarker(Kind kind_, Vec3 size_, std::string label_ = {}) : kind(kind_), size(size_), label(std::move(label_)) {}

    Kind kind = Kind::Place;
    Vec3 size;          // metres along x and z, for areas
    std::string label;  // a place's name
    // A target the player is on the way to: the minimap's edge arrow points at the nearest one.
    bool isTarget() const { return kind == Kind::PickUp || kind == Kind::DropOff || kind == Kind::Goal; }
};
