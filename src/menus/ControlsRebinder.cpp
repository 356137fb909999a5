/*
 * Lets the player give an action a new key by catching the next press. Listen marks the place and
 * hands a callback to the player input, Captured takes the key from it and either keeps or rebinds
 * the place, and Refresh redraws the captions from the bindings, which hold the only record of the
 * keys.
 */
#include "menus/ControlsRebinder.h"

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/WeakRef.h"
#include "platform/ui/Text.h"

void ControlsRebinder::OnEnable() {
    Refresh();
    Say(kIdleText);
}

void ControlsRebinder::OnDisable() { engine().playerInput().CancelCapture(); }

void ControlsRebinder::Listen(std::size_t index) {
    if (index >= places.size()) return;
    Refresh();  // a place that was waiting shows its key again
    const Place& place = places[index];
    if (place.caption) place.caption->text = "\u2026";
    Say(std::string("Press a key or pad button for ") + KeyBindings::NameOf(place.action) + " (Escape keeps it)");
    // The press may come after this component is gone, so the callback holds a weak reference and
    // does nothing then.
    WeakRef<ControlsRebinder> self(this);
    engine().playerInput().CaptureNextPress([self, index](const std::string& key) {
        if (ControlsRebinder* rebinder = self.get()) rebinder->Captured(index, key);
    });
}

void ControlsRebinder::Captured(std::size_t index, const std::string& key) {
    Refresh();
    // Tested before binding, so neither of these two can be assigned to a place here.
    if (Input::SameName(key, "Escape") || Input::SameName(key, "PadB")) {
        Say(std::string(KeyBindings::NameOf(places[index].action)) + ": kept as it was");
        return;
    }
    KeyBindings::Outcome outcome = engine().playerInput().Rebind(places[index].action, places[index].slot, key);
    // Redraws all the places, since a swap changes another action's key too.
    Refresh();
    Say(outcome.message);
}

void ControlsRebinder::RestoreDefaults() {
    // Ends a pending wait first, or the next press would still be bound over the restored
    // defaults.
    engine().playerInput().CancelCapture();
    engine().playerInput().RestoreDefaultBindings();
    Refresh();
    Say("Every key is back to its default");
}

void ControlsRebinder::Refresh() {
    const KeyBindings& bindings = engine().playerInput().bindings();
    for (const Place& place : places) {
        if (place.caption) place.caption->text = KeyBindings::DisplayName(bindings.Of(place.action)[place.slot]);
    }
}

void ControlsRebinder::Say(const std::string& line) {
    if (status) status->text = line;
}
