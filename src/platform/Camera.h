#pragma once

#include "platform/Component.h"
#include "platform/Vec3.h"

class Engine;

// A view of the world from its node, looking down. Nothing beyond farClipPlane (metres) is drawn.
// The main camera is the first active one whose node is tagged "MainCamera".
class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    float farClipPlane = 1000;
    float nearClipPlane = 0.3f;
    float height = 60;  // metres above the ground the view is taken from
    // Metres along the view's up from the node to the middle of the view: a car at speed sits
    // low in the picture with the road ahead of it in sight.
    float lookAhead = 0;
    // Metres on the ground the view is thrown off its place this frame (a crash's shake).
    Vec3 shake;

    static Camera* main(const Engine& engine);
};
