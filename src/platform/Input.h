#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Vec3.h"

// What the player pressed. The front end (or the script player) feeds it before a frame; the
// engine reads it during the frame and forgets the frame's edges at its end. Key names are SDL's
// ("Up", "Space", "Return", "W", ...), pad buttons the window's ("PadA", "DPadUp", ...; see
// PadButtonNames), compared without regard to case. What a key means to the menus and cards
// (Escape backs out, Return presses the highlight) is decided in the frame (PlayerInput), the
// same for a key fed by the window and by a script.
class Input {
public:
    struct PointerEvent {
        enum class Kind { Down, Up } kind;
        Vec2 position;  // canvas coordinates
    };
    // What happened since the last frame, in the order it came: each key or pad button that went
    // down (a held key is no new press), and the window's focus going and coming back.
    struct Event {
        enum class Kind { Press, FocusLost, FocusGained } kind;
        std::string key;  // Press: the name as fed
    };
    // One feeding call, as a recording keeps it: a frame's input is the calls made since the
    // frame before, in their order (fed()), and Feed() makes the same call again.
    struct Fed {
        enum class Kind : std::uint8_t { KeyDown, KeyUp, KeyTap, PointerDown, PointerUp, PointerMove, Axis, Focus };
        Kind kind = Kind::KeyDown;
        std::string name{};  // the key or axis as fed
        Vec2 at{};           // the pointer's canvas point
        float value = 0;   // the axis's value; for Focus, 1 focused and 0 not
    };

    // The names a script may press: SDL's key names, and the pad buttons the window feeds.
    static bool IsKeyName(std::string_view name);
    static bool IsPadButtonName(std::string_view name);
    // Two names of one key: the same but for case.
    static bool SameName(std::string_view a, std::string_view b);

    // Feeding.
    void SetKey(std::string_view name, bool down);
    // Down in this frame and up again at its end: a press shorter than a frame. Each tap is a
    // press of its own (events()), two in one frame too.
    void TapKey(std::string_view name);
    void PointerDown(Vec2 position);
    void PointerUp(Vec2 position);
    void PointerMove(Vec2 position);
    // A gamepad axis: "LeftX" (-1 left .. 1 right), "TriggerRight" and "TriggerLeft" (0 .. 1).
    void SetAxis(std::string_view name, float value);
    void PointerTap(Vec2 position) {
        PointerDown(position);
        PointerUp(position);
    }
    // The window lost the keyboard's focus (another window took it), or got it back.
    void SetFocus(bool focused);
    // Makes one recorded feeding call again.
    void Feed(const Fed& fed);

    // While blocked (a full-screen ad covers the game), the game reads no key, axis or any-key
    // press; what is fed is still kept, and pointer taps still reach the UI on top. The presses of
    // the frame in which the block ends were the ad's (the tap or key that closed it), so the game
    // reads none of that frame's presses either; keys held through it count again at once.
    void SetBlocked(bool blocked) {
        if (blocked_ && !blocked) pressesTaken_ = true;
        blocked_ = blocked;
    }
    bool blocked() const { return blocked_; }

    // Reading.
    bool GetKey(std::string_view name) const;
    bool GetKeyDown(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;
    // Any key or pointer button went down in this frame.
    bool anyKeyDown() const { return anyDown_ && !blocked_ && !pressesTaken_; }
    float GetAxis(std::string_view name) const {
        if (blocked_) return 0.0f;
        auto it = axes_.find(name);
        return it == axes_.end() ? 0.0f : it->second;
    }
    bool pointerHeld() const { return pointerHeld_; }
    Vec2 pointerPosition() const { return pointer_; }
    const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }
    // Read whether or not the input is blocked: an ad's card answers its keys.
    const std::vector<Event>& events() const { return events_; }
    bool focused() const { return focused_; }

    // The feeding calls since the last frame ended, in their order, for a recording to keep.
    // Consecutive pointer moves are kept as the last one, as only where the pointer ended up is
    // read.
    const std::vector<Fed>& fed() const { return fed_; }

private:
    friend class Engine;
    struct KeyState {
        bool held = false, down = false, up = false, releaseAtEnd = false;
    };

    // Orders names as their lower-case spellings would be ordered, so that a look-up by any
    // spelling finds the key without building a lower-case copy: the game asks for a dozen keys
    // every frame. Names are ASCII, as SDL's are.
    struct CaseBlindLess {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };

    void EndFrame();
    // A key's change of state, as SetKey and TapKey make it, without the journal's entry.
    void Press(std::string_view name, bool down);

    std::map<std::string, KeyState, CaseBlindLess> keys_;
    std::map<std::string, float, CaseBlindLess> axes_;
    std::vector<PointerEvent> pointerEvents_;
    std::vector<Event> events_;
    std::vector<Fed> fed_;
    Vec2 pointer_;
    bool pointerHeld_ = false;
    bool anyDown_ = false;
    bool blocked_ = false;
    bool pressesTaken_ = false;  // this frame's presses went to an ad that has just closed
    bool focused_ = true;
};
