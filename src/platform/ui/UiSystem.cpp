#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace {

void Collect(SceneNode& node, std::vector<SceneNode*>& out) {
    if (!node.activeInHierarchy()) return;
    out.push_back(&node);
    for (std::size_t i = 0; i < node.childCount(); ++i) Collect(node.child(i), out);
}

}  // namespace

std::vector<SceneNode*> UiSystem::DrawOrder() const {
    std::vector<std::pair<int, SceneNode*>> canvases;
    engine_.ForEachNode([&](SceneNode& node) {
        if (auto* canvas = node.GetComponent<Canvas>(); canvas && node.activeInHierarchy()) {
            canvases.emplace_back(canvas->sortingOrder, &node);
        }
    });
    std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<SceneNode*> order;
    for (auto& [sorting, canvas] : canvases) Collect(*canvas, order);
    return order;
}

SceneNode* UiSystem::TopmostTargetAt(Vec2 point) const {
    std::vector<SceneNode*> order = DrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        SceneNode& node = **it;
        const Image* image = node.GetComponent<Image>();
        bool target = node.GetComponent<Button>() || (image && image->enabled && image->raycastTarget);
        if (target && UiRect::RectOf(node).Contains(point)) return &node;
    }
    return nullptr;
}

Button* UiSystem::ButtonAt(Vec2 point) const {
    for (SceneNode* node = TopmostTargetAt(point); node; node = node->parent()) {
        if (auto* button = node->GetComponent<Button>()) return button;
        if (node->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

void UiSystem::Dispatch(const std::vector<Input::PointerEvent>& events) {
    for (const Input::PointerEvent& e : events) {
        Button* hit = ButtonAt(e.position);
        if (e.kind == Input::PointerEvent::Kind::Down) {
            if (pressed_) pressed_->pressed_ = false;
            pressed_ = hit && hit->interactable ? hit : nullptr;
            if (pressed_) pressed_->pressed_ = true;
            continue;
        }
        Button* released = pressed_;
        if (released) released->pressed_ = false;
        pressed_ = nullptr;
        if (released && released == hit) released->Click();
    }
}

void UiSystem::Forget(Button& button) {
    button.pressed_ = false;
    if (pressed_ == &button) pressed_ = nullptr;
}

Button* UiSystem::PressableWithRole(ButtonRole role) const {
    Button* found = nullptr;
    engine_.ForEachNode([&](SceneNode& node) {
        Button* b = found ? nullptr : node.GetComponent<Button>();
        if (b && b->role == role && b->interactable && node.activeInHierarchy()) found = b;
    });
    return found;
}

bool UiSystem::PressFirstOf(std::initializer_list<ButtonRole> roles) {
    for (ButtonRole role : roles) {
        if (role == ButtonRole::None) continue;  // None is every unassigned button: never a key's
        if (Button* button = PressableWithRole(role)) {
            button->Click();
            return true;
        }
    }
    return false;
}

bool UiSystem::Shows(ButtonRole role) const {
    if (role == ButtonRole::None) return false;
    bool shown = false;
    engine_.ForEachNode([&](SceneNode& node) {
        if (shown || !node.activeInHierarchy()) return;
        if (Button* b = node.GetComponent<Button>(); b && b->role == role) shown = true;
    });
    return shown;
}
