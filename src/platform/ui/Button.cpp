#include "platform/ui/Button.h"

#include <exception>

#include "platform/Engine.h"

void Button::Click() {
    if (!interactable || !node().activeInHierarchy()) return;
    std::vector<std::function<void()>> actions = onClick_;  // an action may change the list
    for (auto& action : actions) {
        try {
            action();
        } catch (const std::exception& e) {
            engine().log().Exception("click on '" + node().name() + "': " + e.what());
        }
    }
}

void Button::OnDisable() { engine().ui().Forget(*this); }

Button::~Button() {
    if (Engine::HasCurrent()) Engine::Current().ui().Forget(*this);
}
