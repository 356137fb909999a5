#pragma once

#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/ui/ButtonRole.h"

// A button: a tap on it (pointer down and up over it) calls its click actions in order.
class Button : public Component {
public:
    bool interactable = true;
    // What the button does for the player; keys press buttons by role (PlayerInput).
    ButtonRole role = ButtonRole::None;
    // The main action of its card (the pause card's Resume, the level-complete card's Next): the
    // keys' highlight moves to it when it shows (MenuFocus). A card without one highlights its
    // first button.
    bool mainAction = false;
    // One of a group of choices (the graphics levels), of which the one in use cannot be
    // pressed: that one is drawn as chosen, bright with a ring, where any other button that
    // cannot be pressed is drawn dimmed.
    bool choice = false;

    void AddListener(std::function<void()> action) { onClick_.push_back(std::move(action)); }
    // Drops every click action (a click under way still runs the ones it started with).
    void RemoveAllListeners() { onClick_.clear(); }
    // Calls the click actions, if the button is interactable and active in the hierarchy. An
    // action that throws is logged and the others still run.
    void Click();
    // Held down by the pointer now (the driving controls act while held).
    bool pressed() const { return pressed_; }

    void OnDisable() override;
    ~Button() override;

private:
    friend class UiSystem;
    std::vector<std::function<void()>> onClick_;
    bool pressed_ = false;
};

// Makes the button on `node` pressable or not; nothing when there is no node or no button.
void SetInteractableIfPresent(SceneNode* node, bool interactable);
