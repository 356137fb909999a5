/*
 * Sums the time spent driving by keys or pad, which decides whether the on-screen driving buttons
 * are drawn, and tells those buttons from other widgets.
 */
#include "platform/ui/TouchControls.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/MenuFocus.h"
#include "platform/ui/UiSystem.h"

namespace {

constexpr const char* kDrivingAxes[] = {"LeftX", "TriggerRight", "TriggerLeft"};

bool DrivingRole(const Button* b) {
    if (!b) return false;
    switch (b->role) {
        case ButtonRole::SteerLeft:
        case ButtonRole::SteerRight:
        case ButtonRole::Accelerate:
        case ButtonRole::Brake: return true;
        default: return false;
    }
}

bool DrivenByKeysOrPad(const Input& input, const KeyBindings& keys) {
    if (keys.AnyDrivingHeld(input)) return true;
    for (const char* axis : kDrivingAxes) {
        // Steering left gives a negative value, hence abs; small readings near zero do not count
        // as driving.
        if (std::abs(input.GetAxis(axis)) > 0.1f) return true;
    }
    return false;
}

}  // namespace

void TouchControls::Touched() { drivenByKeys_ = 0; }

void TouchControls::Count(Engine& engine) {
    // Letting go of the keys keeps the sum: 2 s, a rest, then 1 s more reach the 3 s limit.
    if (always_ || !DrivenByKeysOrPad(engine.input(), engine.playerInput().bindings()) || !MenuFocus::Driving(engine)) return;
    drivenByKeys_ += engine.time().unscaledDeltaTime();
}

bool TouchControls::IsDrivingButton(const UiWidget& widget) {
    if (DrivingRole(widget.button)) return true;
    // One level up only: a caption's own child does not count.
    const SceneNode* parent = widget.node->parent();
    return parent && DrivingRole(parent->GetComponent<Button>());
}
