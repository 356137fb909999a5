#pragma once

// The Chartboost locations the game shows and caches interstitials at.
namespace ChartboostLocations {

inline constexpr const char* kMainMenuEnd = "MainMenuEnd";
inline constexpr const char* kMainMenuStart = "MainMenuStart";
inline constexpr const char* kGameLoopEnd = "GameLoopEnd";
inline constexpr const char* kStatic = "Static";

}  // namespace ChartboostLocations
