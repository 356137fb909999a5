#pragma once

#include "platform/WeakRef.h"
#include "platform/ui/Button.h"

class Engine;

// Playing the menus and cards without a mouse: the arrow keys or the d-pad move a highlight
// between the buttons a tap could reach (active, interactable, under no panel), and Return or the
// pad's A button presses the highlighted one. As a card shows, the highlight goes to its main
// action (Button::mainAction: Resume on the pause card, Next on the level-complete card); where
// the highlighted button goes out of reach it falls to the main action in reach, else to the
// first button in reach in drawing order. A tap hides it until the next key of the menus. While
// the driving controls can be reached (an Accelerate button under no card) the arrows drive
// instead, and there is no highlight.
class MenuFocus {
public:
    enum class Direction { Up, Down, Left, Right };

    // Moves the highlight to the nearest button that lies wholly beyond it the way pressed (and no
    // further aside than ahead), preferring buttons in line with it; it stays where it is when
    // there is none. A hidden highlight shows again where it stood, unmoved. False when there is
    // nothing to highlight (the arrows then belong to the car).
    bool Move(Engine& engine, Direction direction);
    // Presses the highlighted button, showing a hidden highlight first; false when there is none.
    bool Press(Engine& engine);
    // The highlighted button; null while driving, while hidden or with nothing in reach.
    Button* Current(Engine& engine);
    // A tap or a touch: the highlight hides until the next key or pad button of the menus.
    void Hide() { hidden_ = true; }

    // The driving controls can be reached: the arrows and the d-pad steer.
    static bool Driving(Engine& engine);

private:
    // The button the highlight stands on, shown or hidden; null with nothing in reach.
    Button* Resolve(Engine& engine);
    WeakRef<Button> focused_;
    bool hidden_ = false;
};
