/*
 * Runs a button's click actions on copies of what they need, and tells the UI system to let go of
 * a button that is disabled or destroyed.
 */
#include "platform/ui/Button.h"

#include <exception>

#include "platform/Engine.h"

void Button::Click() {
    if (!interactable || !node().activeInHierarchy()) return;
    std::vector<std::function<void()>> actions = onClick_;  // an action may change the list
    std::string name = node().name();  // the button may be gone once its actions have run
    // Fetched now, as an action may destroy this button.
    Engine& engine = this->engine();
    engine.RunAction([&] {
        for (auto& action : actions) {
            try {
                action();
            } catch (const std::exception& e) {
                engine.log().Exception("click on '" + name + "': " + e.what());
            }
        }
    });
}

void Button::OnDisable() { engine().ui().Forget(*this); }

Button::~Button() {
    // Without a current engine there is no UI system to tell.
    if (Engine::HasCurrent()) Engine::Current().ui().Forget(*this);
}

void SetInteractableIfPresent(SceneNode* node, bool interactable) {
    if (!node) return;
    if (Button* button = node->GetComponent<Button>()) button->interactable = interactable;
}
