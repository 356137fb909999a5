#pragma once

#include <cstddef>

#include "world/ModelPart.h"

// A zone the taxi parks in (tagged "Customer" for a pick-up, "ReachPoint" for a drop-off or a
// driving test's goal): a trigger volume whose first child is the pose the taxi is set to once
// it has parked, and the pose the autopilot drives to.
enum class ZonePart : std::size_t { ParkingPose, Count };

static_assert(PartIndex(ZonePart::ParkingPose) == 0);
