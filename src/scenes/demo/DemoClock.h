#pragma once

#include "platform/Component.h"

class Text;

// Ticks once a second of game time and shows the count: "Ticks: N".
class DemoClock : public Component {
public:
    Text* label = nullptr;
    int ticks = 0;

    void OnEnable() override;

private:
    TimedRoutine Tick();
};
