#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/ui/KeyBindings.h"

class Button;
class Text;

// The controls card's rebinding: the player presses an action's place (a key's or the pad's),
// then the key or pad button it should hold. Escape (or pad B) while it waits keeps the place as
// it was; a key another action holds swaps places with what this one held, or is refused with a
// word when that would leave the other action with nothing (KeyBindings::Bind). The status line
// says what happened; "Restore defaults" puts every key back. Bindings are kept and written by
// PlayerInput, so the car, the pause and scripts' keys follow them at once.
class ControlsRebinder : public Component {
public:
    // One place's button on the card, and the caption that shows its key.
    struct Place {
        DrivingAction action;
        std::size_t slot;
        Text* caption = nullptr;
    };

    static constexpr const char* kIdleText = "Press a place, then the key or pad button for it";

    std::vector<Place> places;
    Text* status = nullptr;

    // The card shows: every place's caption from the bindings, and the idle line.
    void OnEnable() override;
    // The card goes: a wait for a key ends with it.
    void OnDisable() override;

    // Waits for the key of place `index` of `places`.
    void Listen(std::size_t index);
    void RestoreDefaults();

private:
    void Captured(std::size_t index, const std::string& key);
    void Refresh();
    void Say(const std::string& line);
};
