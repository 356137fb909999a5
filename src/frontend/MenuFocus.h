#pragma once

#include "platform/Vec3.h"
#include "platform/WeakRef.h"
#include "platform/ui/Button.h"

class Engine;

// Playing the menus without a mouse: arrow keys or the d-pad move a highlight between the
// buttons a tap could reach (active, interactable, not covered by a panel), and Return or the
// pad's A button presses the highlighted one. While the driving controls are on screen the
// arrows drive instead, and there is no highlight.
class MenuFocus {
public:
    enum class Direction { Up, Down, Left, Right };

    // Moves the highlight; the first move highlights the button nearest the screen's centre.
    // False when there was nothing to highlight (the arrows then belong to the car).
    bool Move(Engine& engine, Direction direction);
    // Presses the highlighted button; false when none is highlighted and reachable.
    bool Press(Engine& engine);
    // The highlighted button if it can still be pressed, else null (the highlight is dropped).
    Button* Current(Engine& engine);
    void Clear() { focused_ = nullptr; }

    // The driving controls are showing: arrows and the d-pad steer.
    static bool Driving(Engine& engine);

private:
    static bool Reachable(Engine& engine, Button& button);
    WeakRef<Button> focused_;
};
