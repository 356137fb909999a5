#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ControlsFile.h"
#include "platform/ui/ButtonRole.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/MenuFocus.h"
#include "platform/ui/TouchControls.h"

class Button;
class Engine;
class Log;

// What the player's input means to the screens, decided in the frame's first step
// (Engine::Frame) from what Input holds: the same code for what the window feeds and what a
// script does. In the order the input came:
//   a tap        goes to the UI (UiSystem::Dispatch); it hides the keys' highlight and shows
//                the touch controls
//   Escape, pad B or Start
//                back: over an ad SkipAd, then CloseAd; else CloseCard, DismissHint, Resume,
//                Pause, Decline, Back, Acknowledge; Pause only while the key is a pause key
//                (KeyBindings: Escape and pad Start unless the player rebound them) or pad B
//   any other pause key the player bound
//                Resume, else Pause
//   Return, Keypad Enter, pad A
//                the highlighted button (MenuFocus); else over an ad CloseAd; else DismissHint,
//                Acknowledge, AcknowledgeCall, CloseNotice
//   the arrows, the d-pad
//                move the highlight, unless the driving controls can be reached (they steer);
//                Left and Right move a highlighted slider instead
//   any key or button, while a capture waits (the controls card's rebinding)
//                goes to the capture, and means nothing else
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

    // The keys and pad buttons the car and the pause answer to. The engine reads them from
    // controls.json at start (UseControlsFile); each change is written back there at once, when
    // `writable` (this process holds the data directory's lock), else kept for the run.
    const KeyBindings& bindings() const { return bindings_; }
    void UseControlsFile(const std::optional<std::filesystem::path>& directory, bool writable, Log& log);
    // Drives with these bindings from now on, keeping them nowhere (a replay's, as its run began).
    void UseBindings(const KeyBindings& bindings) { bindings_ = bindings; }
    KeyBindings::Outcome Rebind(DrivingAction action, std::size_t slot, std::string_view key);
    void RestoreDefaultBindings();

    // The next key or pad button pressed goes to `captured` instead of meaning anything (Escape
    // too: the capture decides what it means). A second capture replaces the first.
    void CaptureNextPress(std::function<void(const std::string& key)> captured) { capture_ = std::move(captured); }
    void CancelCapture() { capture_ = nullptr; }
    bool capturing() const { return static_cast<bool>(capture_); }

private:
    void Press(std::string_view key);
    // `pauses`: the key is a pause key, so that Back may press Pause.
    void Back(bool pauses);
    // Left or Right on a highlighted slider moves it a tenth of its range; false when the
    // highlight stands on none.
    bool Slide(int direction);
    void SaveBindings();
    void Confirm();
    // The window's focus went: the game pauses, as a player who looked away would want.
    void FocusLost();

    Engine& engine_;
    MenuFocus focus_;
    TouchControls touch_;
    bool pauseOnFocusLoss_;
    KeyBindings bindings_;
    std::optional<ControlsFile> file_;  // set when changes are written
    Log* log_ = nullptr;
    std::function<void(const std::string&)> capture_;
};
