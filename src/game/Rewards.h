#pragma once

#include "platform/Random.h"

// What the rules pay and take, in coins and XP: the one table every payment reads, so that a
// reward is changed in one place (and in the README's "Playing", which tells the player).
struct Rewards {
    // A fare's coins, drawn from the game's random source at each pick-up in free roam and each
    // drop-off in free roam and career: 50 to 99.
    static int FareCoins(Random& random) { return random.Range(kFareCoinsLeast, kFareCoinsPastMost); }
    static constexpr int kFareCoinsLeast = 50;
    static constexpr int kFareCoinsPastMost = 100;  // the draw is half-open: never 100

    static constexpr int kFreeRoamFareXP = 100;  // at each pick-up and each drop-off in free roam
    static constexpr int kCareerDeliveryXP = 200;
    static constexpr int kMissionCompleteXP = 300;
    static constexpr int kDrivingTestPassedXP = 500;
    static constexpr int kDrivingTestPassedCoins = 250;
    // A driving test or mission completed pays this many coins times its level's number.
    static constexpr int kLevelCoinsPerNumber = 100;

    // Taken when there is that much: driving into a traffic car, and a failed level.
    static constexpr int kTrafficFineXP = 50;
    static constexpr int kLevelFailedXP = 200;
};
