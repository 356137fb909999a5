#pragma once

#include <array>
#include <string>

// Process-wide settings, content tables and the values the menus hand to the game-play scene.
// Never stored; each run (each Engine) starts from the initial values below.
struct GameConstants {
    static std::string _PackageName;
    static std::string _GameName;
    static std::string _MoreApps;
    static std::string _PrivacyPolicy;
    static std::string _RateUs;  // this app's store page: the store app's link when storeAppLink is set, else the web page
    static int _TotalCoins;      // the default of the coin and XP reads
    static bool islovincall;
    static std::array<std::string, 3> passengernames;
    static std::array<std::string, 1> StartTask;
    static std::array<std::string, 8> maleNames;
    static std::array<std::string, 7> femaleNames;
    static std::array<std::string, 6> placesNames;
    static std::array<std::string, 6> completeTour;
    static int currentSpawnPoint;
    // 1 free roam, 2 driving test, 3 career, 4 mission; anything else plays as free roam.
    static int currentMode;
    static std::array<float, 5> missionsTime;  // seconds, missions 1 to 5
    static std::array<std::string, 5> missionsObjective;
    static std::array<std::string, 3> drivingtestObjective;
    static int watchVideoAdCount;
    static std::array<std::string, 11> conversation;
    static bool pickpassenger;

    // The initial values, with the settings of the running engine (when one runs).
    static void Reset();
};
