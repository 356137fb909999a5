#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// Stored totals are 32-bit; a result beyond their range stops at its edge instead of wrapping.
inline std::int32_t ClampToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

inline std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) { return ClampToInt32(std::int64_t{a} + b); }
