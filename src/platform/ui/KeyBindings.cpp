/*
 * Keeps the keys bound to each driving action, answers whether an action is held or a key means
 * it, and words names and refusals for the player. Bind is the one method here that changes the
 * slots: it asks RefusalOf whether the key may serve the action, turns it into the spelling of the
 * key tables through SpellingOf, then fills the slot or swaps with the place that has the key
 * already. An empty string stands for a slot without a key, so the lookups skip it.
 */
#include "platform/ui/KeyBindings.h"

#include <algorithm>

#include "platform/Input.h"
#include "platform/detail/KeyNames.h"

// Searches the keyboard names before the pad's and returns the table's own spelling, not the
// caller's; empty means that neither table has the key. Bind stores only this spelling, which lets
// it compare slots with plain ==.
std::string KeyBindings::SpellingOf(std::string_view key) {
    for (std::string_view known : detail::KeyNames()) {
        if (Input::SameName(known, key)) return std::string(known);
    }
    for (std::string_view known : detail::PadButtonNames()) {
        if (Input::SameName(known, key)) return std::string(known);
    }
    return {};
}

const char* KeyBindings::NameOf(DrivingAction action) {
    switch (action) {
        case DrivingAction::Accelerate: return "Accelerate";
        case DrivingAction::Brake: return "Brake";
        case DrivingAction::SteerLeft: return "Steer left";
        case DrivingAction::SteerRight: return "Steer right";
        case DrivingAction::Handbrake: return "Handbrake";
        case DrivingAction::Pause: return "Pause";
    }
    return "";
}

const char* KeyBindings::FileKeyOf(DrivingAction action) {
    switch (action) {
        case DrivingAction::Accelerate: return "accelerate";
        case DrivingAction::Brake: return "brake";
        case DrivingAction::SteerLeft: return "steerLeft";
        case DrivingAction::SteerRight: return "steerRight";
        case DrivingAction::Handbrake: return "handbrake";
        case DrivingAction::Pause: return "pause";
    }
    return "";
}

std::string KeyBindings::DisplayName(std::string_view key) {
    struct Shown {
        std::string_view key, shown;
    };
    static constexpr Shown kShown[] = {
        {"Up", "\u2191"},          {"Down", "\u2193"},          {"Left", "\u2190"},          {"Right", "\u2192"},
        {"DPadUp", "D-pad \u2191"}, {"DPadDown", "D-pad \u2193"}, {"DPadLeft", "D-pad \u2190"}, {"DPadRight", "D-pad \u2192"},
        {"PadStart", "Start"},     {"PadBack", "Back"},         {"PadGuide", "Guide"},
    };
    if (key.empty()) return "\u2014";
    for (const Shown& s : kShown) {
        if (Input::SameName(s.key, key)) return std::string(s.shown);
    }
    // Covers the one-character pad buttons, "PadA" to "Pad A"; longer names such as "PadStart"
    // have already returned from the table above.
    if (key.size() == 4 && key.starts_with("Pad")) return "Pad " + std::string(key.substr(3));
    return std::string(key);
}

std::string KeyBindings::Printable(std::string_view text) {
    constexpr std::size_t kMostShown = 40;
    std::string shown;
    for (char c : text.substr(0, kMostShown)) {
        // Without the cast, a platform with signed char would see bytes from 0x80 up as negative,
        // and each byte of an accented letter would turn into '?'.
        auto byte = static_cast<unsigned char>(c);
        shown += byte < 0x20 || byte == 0x7f ? '?' : c;
    }
    if (text.size() > kMostShown) shown += "...";
    return shown;
}

// Empty result means the key may be bound. Looks only at the key and the action, not at who holds
// the key now; Bind settles that.
std::optional<std::string> KeyBindings::RefusalOf(DrivingAction action, std::string_view key) {
    static constexpr std::string_view kMenus[] = {"Return", "Keypad Enter", "PadA", "PadB"};
    static constexpr std::string_view kWindow[] = {"F11", "F12"};
    std::string name = SpellingOf(key);
    // This text matched no known key and may hold anything, so it goes through Printable; the
    // later messages use the table's spelling.
    if (name.empty()) return Printable(key) + " is no key the game reads";
    for (std::string_view k : kMenus) {
        if (Input::SameName(k, name)) return DisplayName(name) + " is kept for the menus";
    }
    for (std::string_view k : kWindow) {
        if (Input::SameName(k, name)) return name + " is kept for the window";
    }
    // The menus' back keys go back wherever they are pressed: only the pause may be one of them.
    if (action != DrivingAction::Pause && (Input::SameName(name, "Escape") || Input::SameName(name, "PadStart"))) {
        return DisplayName(name) + " is kept for the menus";
    }
    // A pause key is read before the arrows (PlayerInput): an arrow bound to the pause could no
    // longer move the menus' highlight.
    static constexpr std::string_view kMoves[] = {"Up", "Down", "Left", "Right", "DPadUp", "DPadDown", "DPadLeft", "DPadRight"};
    for (std::string_view k : kMoves) {
        if (action == DrivingAction::Pause && Input::SameName(k, name)) return DisplayName(name) + " moves the highlight in the menus";
    }
    return std::nullopt;
}

bool KeyBindings::Held(const Input& input, DrivingAction action) const {
    const Slots& slots = Of(action);
    return std::ranges::any_of(slots, [&input](const std::string& key) { return !key.empty() && input.GetKey(key); });
}

// Pause is left out: holding it does not count as driving.
bool KeyBindings::AnyDrivingHeld(const Input& input) const {
    return std::ranges::any_of(kAll, [&](DrivingAction a) { return a != DrivingAction::Pause && Held(input, a); });
}

bool KeyBindings::Means(std::string_view key, DrivingAction action) const {
    const Slots& slots = Of(action);
    return std::ranges::any_of(slots, [key](const std::string& bound) { return !bound.empty() && Input::SameName(bound, key); });
}

// Every refusal returns before the first write, so a refused call leaves all slots as they were.
// `slot` must lie within the action's Slots.
KeyBindings::Outcome KeyBindings::Bind(DrivingAction action, std::size_t slot, std::string_view key) {
    using Kind = Outcome::Kind;
    if (std::optional<std::string> why = RefusalOf(action, key)) return {Kind::Refused, *why};
    std::string name = SpellingOf(key);
    std::string& place = slots_[Index(action)][slot];
    if (place == name) return {Kind::Bound, DisplayName(name) + ": " + NameOf(action)};
    // The action itself is among those searched, so a key can move between its own two places.
    for (DrivingAction other : kAll) {
        Slots& theirs = slots_[Index(other)];
        auto it = std::ranges::find(theirs, name);
        if (it == theirs.end()) continue;
        // The other place takes what this one held; an action left with no key at all could not
        // be driven, so that is refused instead.
        bool lastOfOther = place.empty() && std::ranges::count_if(theirs, [](const std::string& k) { return !k.empty(); }) == 1;
        // If Brake's only key is asked for by an empty Accelerate slot, the count is 1 and the
        // move is refused. Within one action the key merely changes place, so that passes.
        if (other != action && lastOfOther) {
            return {Kind::Refused, DisplayName(name) + " is " + NameOf(other) + "'s only key: kept there"};
        }
        // The displaced key must suit its new owner too: if Pause gives up Escape for a key of
        // Brake's, Escape would land on Brake, which RefusalOf forbids.
        if (std::optional<std::string> why = place.empty() ? std::nullopt : RefusalOf(other, place)) {
            return {Kind::Refused, DisplayName(name) + " is " + NameOf(other) + "'s, and " + *why};
        }
        // Built before the swap, while `place` still holds the old key.
        std::string message = DisplayName(name) + " moved from " + NameOf(other) +
                              (place.empty() ? std::string() : ", which now has " + DisplayName(place));
        *it = place;
        place = name;
        return {Kind::Swapped, message};
    }
    place = name;
    return {Kind::Bound, DisplayName(name) + ": " + NameOf(action)};
}
