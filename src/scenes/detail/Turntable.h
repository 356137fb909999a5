#pragma once

#include "platform/Component.h"

// Turns its node slowly about the vertical axis, as a car on show does.
class Turntable : public Component {
public:
    float degreesPerSecond = 18;  // of game time

    void Update() override;

private:
    float angle_ = 0;  // degrees
};
