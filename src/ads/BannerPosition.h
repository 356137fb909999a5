#pragma once

#include <cstdint>

// Where and how large the AdMob banner is, in the game's own numbering (Bottom comes first;
// AdMob's numbering puts Top first).
enum class BannerPosition : std::int32_t { Bottom = 0, Top = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

enum class BannerSize : std::int32_t { Banner = 0, SmartBanner = 1, MediumRectangle = 2, IABBanner = 3, Leaderboard = 4 };
