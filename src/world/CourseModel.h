#pragma once

#include <cstddef>

#include "world/ModelPart.h"

// A driving test's course: its first child is where the taxi starts; the cones and the goal (a
// zone, see ZoneModel.h) follow.
enum class CoursePart : std::size_t { Start, Count };

static_assert(PartIndex(CoursePart::Start) == 0);
