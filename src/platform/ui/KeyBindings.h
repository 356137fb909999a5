#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class Input;

// What the player drives with and pauses by, each bound to keys and pad buttons the player may
// change on the controls card. The menus' own keys (Return and pad A press, Escape and pad B go
// back, the arrows move the highlight) and the window's (F11, F12) are no action's.
enum class DrivingAction { Accelerate, Brake, SteerLeft, SteerRight, Handbrake, Pause };

// Each action holds kSlots places for a key or pad button (an empty place binds nothing); by
// default the first two hold keys and the last a pad button:
//   Accelerate  Up     W   DPadUp        Handbrake  Space   -   -
//   Brake       Down   S   DPadDown      Pause      Escape  -   PadStart
//   SteerLeft   Left   A   DPadLeft
//   SteerRight  Right  D   DPadRight
// A key or button is bound to one place at most. Names are kept in Input's spelling (SDL's).
class KeyBindings {
public:
    static constexpr std::size_t kActions = 6, kSlots = 3;
    using Slots = std::array<std::string, kSlots>;
    static constexpr std::array<DrivingAction, kActions> kAll = {DrivingAction::Accelerate, DrivingAction::Brake,
                                                                  DrivingAction::SteerLeft,  DrivingAction::SteerRight,
                                                                  DrivingAction::Handbrake,  DrivingAction::Pause};

    // What Bind did, and the word the controls card shows for it.
    struct Outcome {
        enum class Kind { Bound, Swapped, Refused } kind;
        std::string message;
    };

    // The player's name of an action ("Steer left") and its member in controls.json ("steerLeft").
    static const char* NameOf(DrivingAction action);
    static const char* FileKeyOf(DrivingAction action);
    // The spelling Input's tables give a name typed in any case ("w" is "W"); empty for a name
    // that is no key or pad button.
    static std::string SpellingOf(std::string_view key);
    // How the card writes a key or button: arrows for the arrow keys, "Pad A", "D-pad \u2191".
    static std::string DisplayName(std::string_view key);
    // A name as read from a file, fit for one log line: control characters shown as '?', and no
    // more than 40 characters of it.
    static std::string Printable(std::string_view text);
    // Why `key` may not be bound to `action`, or nothing when it may: the menus' Return, Keypad
    // Enter, pad A and pad B, the window's F11 and F12, and a name the game never reads are no
    // action's; Escape and pad Start may stand only for the pause, which they back out of as they
    // do in menus, and the arrows and the d-pad, which move the menus' highlight, for anything
    // but the pause.
    static std::optional<std::string> RefusalOf(DrivingAction action, std::string_view key);

    const Slots& Of(DrivingAction action) const { return slots_[Index(action)]; }
    // A key or button of the action is held down now.
    bool Held(const Input& input, DrivingAction action) const;
    // Any driving action (the pause not counted) is held down now.
    bool AnyDrivingHeld(const Input& input) const;
    // `key` (in any case) is bound to the action.
    bool Means(std::string_view key, DrivingAction action) const;

    // Puts `key` in the action's place `slot`. A key bound elsewhere swaps places with what the
    // slot held, unless that would leave the other action with nothing: then it is refused, as
    // is a key RefusalOf names.
    Outcome Bind(DrivingAction action, std::size_t slot, std::string_view key);
    // Sets one place as it stands (controls.json), without the checks of Bind.
    void Set(DrivingAction action, std::size_t slot, std::string key) { slots_[Index(action)][slot] = std::move(key); }
    void RestoreDefaults() { *this = KeyBindings(); }

    bool operator==(const KeyBindings&) const = default;

private:
    static std::size_t Index(DrivingAction action) { return static_cast<std::size_t>(action); }
    std::array<Slots, kActions> slots_ = {{{"Up", "W", "DPadUp"},
                                           {"Down", "S", "DPadDown"},
                                           {"Left", "A", "DPadLeft"},
                                           {"Right", "D", "DPadRight"},
                                           {"Space", "", ""},
                                           {"Escape", "", "PadStart"}}};
};
