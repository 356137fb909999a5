#pragma once

#include "platform/Component.h"

class Engine;

// A view of the world from its node, looking down. Nothing beyond farClipPlane (metres) is drawn.
// The main camera is the first active one whose node is tagged "MainCamera".
class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    float farClipPlane = 1000;
    float nearClipPlane = 0.3f;
    float height = 60;  // metres above the ground the view is taken from

    static Camera* main(const Engine& engine);
};
