#pragma once

#include "platform/Component.h"

// The splash's switch: `time` seconds of game time after its first frame, the main menu loads.
// No input shortens the wait.
class SceneSwitch_Vok : public Component {
public:
    void Start() override;
    void Switch();

    int time = 3;  // seconds

private:
    TimedRoutine SwitchLater();
};
