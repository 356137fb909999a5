#pragma once

#include <vector>

#include "platform/Input.h"
#include "platform/Vec3.h"

class Button;
class Engine;
class SceneNode;

// Routes pointer taps to buttons. A tap hits the topmost raycast target under the pointer (a
// Button, or an Image that takes taps); the button on that node or its nearest ancestor is
// pressed, and clicked when the pointer goes up over it again.
class UiSystem {
public:
    explicit UiSystem(Engine& engine) : engine_(engine) {}

    // Handles the frame's pointer events (the first step of a frame).
    void Dispatch(const std::vector<Input::PointerEvent>& events);
    // The button a tap at this canvas point would press; null when none.
    Button* ButtonAt(Vec2 point) const;
    // The nodes of every active canvas in drawing order, back to front.
    std::vector<SceneNode*> DrawOrder() const;
    void Forget(Button& button);

private:
    SceneNode* TopmostTargetAt(Vec2 point) const;

    Engine& engine_;
    Button* pressed_ = nullptr;
};
