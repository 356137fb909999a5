#pragma once

#include "platform/Component.h"

class Slider;

// A loading scene's bar: every frame its slider shows the loading service's progress (0 to 100).
class ProgressBar : public Component {
public:
    void Start() override;
    void Update() override;

    Slider* slider = nullptr;  // the slider on this node, found on the first frame
};
