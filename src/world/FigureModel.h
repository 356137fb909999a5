#pragma once

#include <cstddef>

#include "world/ModelPart.h"

// A figure on the kerb: a passenger waiting, a destination, a mission's stop. Its children are
// the parts below, in this order, which the game's rules fix: the pizza box and the thanks show
// while the taxi's passenger sequence plays, and the figure's zone (see ZoneModel.h) follows the
// parts that are drawn.
enum class FigurePart : std::size_t {
    Body,      // named "body.<look>", so that the look can be told from the node
    Head,
    PizzaBox,  // shown during the sequence
    Phone,
    Thanks,    // shown during the sequence
    Zone,      // "pickupZone" or "dropoffZone"
    Count
};

static_assert(PartIndex(FigurePart::PizzaBox) == 2 && PartIndex(FigurePart::Thanks) == 4);
static_assert(PartIndex(FigurePart::Zone) == 5);
