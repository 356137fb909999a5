#pragma once

#include <string>

#include "platform/Component.h"

class Text;

// On a label of a level's last screen: what the level paid (every coin and XP reward since it
// began) and, when a countdown ran, the time that was left; then the run's line of the personal
// bests, when it has one (the finished mission's or test's time, the career's passengers). It
// reads the figures every frame while the screen shows, because a level's own completion
// rewards may arrive after the screen opens.
class LevelSummary : public Component {
public:
    // "Earned: 250 coins · 500 XP", then "Time left: 42 s" on a second line for a timed level.
    static std::string Describe(int coins, int xp, bool timed, float secondsLeft);

    void OnEnable() override;
    void Update() override;

    bool withTimeLeft = true;    // false on the failure screen, where the clock has nothing to say
    bool onFailureCard = false;  // which of the run's lines it adds: the career's on the failure card

private:
    void Refresh();

    int fontSize_ = 0;  // the label's own size, taken at the first refresh
};
