#pragma once

#include <initializer_list>
#include <vector>

#include "platform/Input.h"
#include "platform/Vec3.h"
#include "platform/ui/ButtonRole.h"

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

    // Presses the first button, in the order of the roles given, that has the role and can be
    // pressed now (active in the hierarchy and interactable); among buttons of one role the
    // first in the hierarchy wins. False when none could be pressed. A key stands for a list of
    // roles in priority order, so a renamed button still answers its key.
    bool PressFirstOf(std::initializer_list<ButtonRole> roles);
    // A button of this role is active in the hierarchy, pressable or not.
    bool Shows(ButtonRole role) const;

private:
    SceneNode* TopmostTargetAt(Vec2 point) const;
    Button* PressableWithRole(ButtonRole role) const;

    Engine& engine_;
    Button* pressed_ = nullptr;
};
