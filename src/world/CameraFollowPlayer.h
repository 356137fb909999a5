#pragma once

#include "platform/Component.h"

class SceneNode;

// A camera that trails its target: each frame it covers a tenth of the way to the target and
// takes its rotation, unless it already sits exactly on the target.
class CameraFollowPlayer : public Component {
public:
    SceneNode* target = nullptr;

    void Update() override;
};
