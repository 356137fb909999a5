#pragma once

#include <initializer_list>
#include <string_view>

#include "platform/ui/ButtonRole.h"
#include "platform/ui/MenuFocus.h"
#include "platform/ui/TouchControls.h"

class Button;
class Engine;

// What the player's input means to the screens, decided in the frame's first step
// (Engine::Frame) from what Input holds: the same code for what the window feeds and what a
// script does. In the order the input came:
//   a tap        goes to the UI (UiSystem::Dispatch); it hides the keys' highlight and shows
//                the touch controls
//   Escape, pad B or Start
//                back: over an ad SkipAd, then CloseAd; else CloseCard, DismissHint, Resume,
//                Pause, Decline, Back, Acknowledge
//   Return, Keypad Enter, pad A
//                the highlighted button (MenuFocus); else over an ad CloseAd; else DismissHint,
//                Acknowledge, AcknowledgeCall, CloseNotice
//   the arrows, the d-pad
//                move the highlight, unless the driving controls can be reached (they steer)
//   focus lost   with the setting pauseOnFocusLoss and no ad showing: Pause
// A key presses a button of a role only where a tap could reach it, so that a card answers the
// keys and what it covers does not (Escape on the level-failed card leaves for the menu, and no
// pause button under it is pressed).
class PlayerInput {
public:
    PlayerInput(Engine& engine, bool pauseOnFocusLoss, bool touchControlsAlways);

    // The frame's input step.
    void Step();
    // The button the keys' highlight stands on, for the frontend to draw; null when none shows.
    Button* highlighted() { return focus_.Current(engine_); }
    // The on-screen driving buttons are drawn (TouchControls).
    bool touchControlsShown() const { return touch_.shown(); }

private:
    void Press(std::string_view key);
    void Back();
    void Confirm();
    // The window's focus went: the game pauses, as a player who looked away would want.
    void FocusLost();

    Engine& engine_;
    MenuFocus focus_;
    TouchControls touch_;
    bool pauseOnFocusLoss_;
};
