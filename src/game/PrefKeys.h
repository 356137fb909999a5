#pragma once

#include <string>

// Every preference key the game reads or writes. The default a key is read with belongs to each
// read site, not to the key.
namespace PrefKeys {

inline constexpr const char* TotalCoins = "Total_Coins";
inline constexpr const char* TotalXP = "Total_XP";
inline constexpr const char* UnlockedMission = "UnlockedMission";
inline constexpr const char* UnlockedDrivingTest = "UnlockedDrivingTest";
inline constexpr const char* SelectedMission = "SelectedMission";
inline constexpr const char* SelectedDrivingTest = "SelectedDrivingTest";
inline constexpr const char* UnlockedCareerMode = "UnlockedCareerMode";
inline constexpr const char* UnlockedDrivingTestMode = "UnlockedDrivingTestMode";
inline constexpr const char* UnlockedMissionMode = "UnlockedMissionMode";
inline constexpr const char* SelectedCar = "Selected_Car";
inline constexpr const char* SoundVal = "SoundVal";
inline constexpr const char* MusicVal = "MusicVal";
inline constexpr const char* GraphicVal = "GraphicVal";
inline constexpr const char* SelectedLevel = "SelectedLevel";
inline constexpr const char* AdsShow = "AdsShow";
inline constexpr const char* AppLovinRewarded = "a";
// 1 once the player has read and dismissed the first-time hint of that mode.
inline constexpr const char* HintSeenFreeMode = "HintSeenFreeMode";
inline constexpr const char* HintSeenCareerMode = "HintSeenCareerMode";
inline constexpr const char* HintSeenMissionMode = "HintSeenMissionMode";
inline constexpr const char* HintSeenDrivingMode = "HintSeenDrivingMode";
// The most passengers delivered in one career run (absent before the first delivery).
inline constexpr const char* BestCareerPassengers = "BestCareerPassengers";
// 1 (the default) draws the ghost of a mission's or test's best run beside the player; 0 hides it.
inline constexpr const char* Ghost = "Ghost";

// The effects' and the music's volume sliders, 0 to 100 (100 when absent): the share of the
// sound and music switches' full volume the game plays at.
inline constexpr const char* EffectsVolume = "EffectsVolume";
inline constexpr const char* MusicVolume = "MusicVolume";

// "Unlocked_Car1" for car 1: the car's 1-based number in decimal.
inline std::string UnlockedCar(int car) { return "Unlocked_Car" + std::to_string(car); }
// "BestTimeMission3" for mission 3, "BestTimeDrivingTest1" for test 1: the shortest time of a
// finished run, in milliseconds of game time (absent before the first finish).
inline std::string BestTimeMission(int mission) { return "BestTimeMission" + std::to_string(mission); }
inline std::string BestTimeDrivingTest(int test) { return "BestTimeDrivingTest" + std::to_string(test); }
// "WatchVideo1" ... "WatchVideo10": videos watched towards the pack of that many videos.
inline std::string WatchVideo(int pack) { return "WatchVideo" + std::to_string(pack); }

}  // namespace PrefKeys
