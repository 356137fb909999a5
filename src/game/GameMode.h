#pragma once

#include <cstdint>

// The mode of a level. GameConstants::currentMode numbers the modes differently (1 free roam,
// 2 test, 3 career, 4 mission).
enum class GameMode : std::int32_t { FreeMode = 0, DrivingMode = 1, MissionMode = 2, CareerMode = 3 };
