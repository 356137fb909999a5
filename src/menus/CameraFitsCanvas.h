#pragma once

#include "platform/Component.h"

class Camera;

// Beside a camera whose view is laid out with the canvas (the showroom's turntable between the
// car's name and the buy button): keeps what it sees at the same size on the canvas whatever the
// window's shape. The canvas is letterboxed into a window narrower than 16:9, and so drawn
// smaller than the window's height; the camera rises by as much, so that the turntable shrinks
// with the canvas and keeps to its band. At 16:9 and wider, `height` stands.
class CameraFitsCanvas : public Component {
public:
    void Awake() override;
    void LateUpdate() override;

    float height = 13;  // metres above the ground in a window of 16:9 or wider

private:
    Camera* camera_ = nullptr;
};
