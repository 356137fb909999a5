#pragma once

#include "platform/Component.h"

class Text;

// The level's countdown, on the game-play controller's node. It counts game time down and fails
// the level when it reaches zero; the label shows whole seconds left (99.7 shows as 99).
class TimerScript : public Component {
public:
    // Sets the time left and starts counting; shows the timer display.
    void StartTimer(float time);
    // Counts on from the time left; shows the timer display.
    void StartTimer();
    // Halts the countdown; with showTimer false the display is hidden, else it keeps its number.
    void StopTimer(bool showTimer);

    void Update() override;

    float timeVal = 15;      // seconds left
    bool stop = true;        // the countdown is halted
    Text* timeText = nullptr;  // its node's parent is the timer display
    bool once = false;       // this time-out has been handled
    // Where the level-failed screen says why; set before a time-out fails the level.
    Text* failReason = nullptr;

private:
    void ShowDisplay(bool shown);
};
