#pragma once

#include <cstddef>

#include "world/ModelPart.h"

// A mission's node: its first child is where the taxi starts; its stops are the direct children
// tagged kMissionStopTag, which open one after another in child order.
enum class MissionPart : std::size_t { Start, Count };

inline constexpr const char* kMissionStopTag = "Customer";

static_assert(PartIndex(MissionPart::Start) == 0);
