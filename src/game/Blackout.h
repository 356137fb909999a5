#pragma once

#include "platform/Component.h"

class Image;

// A full-screen black image that covers the view when switched on, fades away after 2 s over
// 2 s, and switches itself off 5 s after it came on. Each showing starts fully black.
class Blackout : public Component {
public:
    Image* blackImg = nullptr;

    void Awake() override;
    void OnEnable() override;

private:
    TimedRoutine Fade();
};
