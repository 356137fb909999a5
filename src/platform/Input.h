#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Vec3.h"

// What the player pressed. The front end (or the script player) feeds it before a frame; the
// engine reads it during the frame and forgets the frame's edges at its end. Key names are SDL's
// ("Up", "Space", "Return", "W", ...), compared without regard to case.
class Input {
public:
    struct PointerEvent {
        enum class Kind { Down, Up } kind;
        Vec2 position;  // canvas coordinates
    };

    // Feeding.
    void SetKey(std::string_view name, bool down);
    // Down in this frame and up again at its end: a press shorter than a frame.
    void TapKey(std::string_view name);
    void PointerDown(Vec2 position);
    void PointerUp(Vec2 position);
    void PointerMove(Vec2 position) { pointer_ = position; }
    // A gamepad axis: "LeftX" (-1 left .. 1 right), "TriggerRight" and "TriggerLeft" (0 .. 1).
    void SetAxis(std::string_view name, float value);
    void PointerTap(Vec2 position) {
        PointerDown(position);
        PointerUp(position);
    }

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

    std::map<std::string, KeyState, CaseBlindLess> keys_;
    std::map<std::string, float, CaseBlindLess> axes_;
    std::vector<PointerEvent> pointerEvents_;
    Vec2 pointer_;
    bool pointerHeld_ = false;
    bool anyDown_ = false;
    bool blocked_ = false;
    bool pressesTaken_ = false;  // this frame's presses went to an ad that has just closed
};
