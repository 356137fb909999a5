#pragma once

#include <string>

#include "platform/Component.h"

class Text;

// On a label of a level's last screen: what the level paid (every coin and XP reward since it
// began) and, when a countdown ran, the time that was left. It reads the figures every frame while
// the screen shows, because a level's own completion rewards may arrive after the screen opens.
class LevelSummary : public Component {
public:
    // "Earned: 250 coins · 500 XP", then "Time left: 42 s" on a second line for a timed level.
    static std::string Describe(int coins, int xp, bool timed, float secondsLeft);

    void OnEnable() override;
    void Update() override;

    bool withTimeLeft = true;  // false on the failure screen, where the clock has nothing to say

private:
    void Refresh();
};
