/*
 * Keeps one entry for each node that draws something under a canvas, and turns taps and key
 * presses into clicks on buttons. Components coming and going change the entries and mark the
 * lists stale; the next reader of the drawing order or the tap targets has Refresh rebuild both.
 * Hit testing walks the targets from the top down, and Reachable puts the same test to a button's
 * centre, so that keys and taps agree on what is covered. A press is remembered from pointer down
 * to release, and moves a slider in between.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/CityMap.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace {

// The canvas a node is drawn on: its own, else its nearest ancestor's; null outside any canvas.
Canvas* CanvasOf(const SceneNode& node) {
    // A canvas that is inactive or disabled is passed over, and the search goes on above it.
    for (const SceneNode* n = &node; n; n = n->parent()) {
        if (auto* canvas = n->GetComponent<Canvas>(); canvas && canvas->isActiveAndEnabled()) return canvas;
    }
    return nullptr;
}

bool HasNoWidget(const UiWidget& w) { return !w.image && !w.text && !w.slider && !w.button && !w.cityMap; }

}  // namespace

bool UiWidget::isCanvas() const { return canvas && &canvas->node() == node; }

// --- Keeping the lists ---

void UiSystem::Add(Component& c, detail::DrawnKind kind) {
    if (kind == detail::DrawnKind::Canvas) {
        auto* canvas = static_cast<Canvas*>(&c);
        // The sortingOrder is copied beside the canvas so that Refresh can notice a later change
        // to it.
        canvases_.emplace_back(canvas, canvas->sortingOrder);
        // Widgets already active beneath it (a canvas added to a standing tree) are drawn from now on.
        AdoptSubtree(canvas->node());
        stale_ = true;
        return;
    }
    AddWidget(c, kind);
}

void UiSystem::Remove(Component& c, detail::DrawnKind kind) {
    if (kind == detail::DrawnKind::Canvas) {
        auto* canvas = static_cast<Canvas*>(&c);
        std::erase_if(canvases_, [canvas](auto& entry) { return entry.first == canvas; });
        // Nothing is drawn without its canvas.
        std::vector<const SceneNode*> orphans;
        // Collected first and dropped after, since DropWidget erases from the map this loop walks.
        for (auto& [node, widget] : widgets_) {
            if (widget.canvas == canvas) orphans.push_back(node);
        }
        for (const SceneNode* node : orphans) DropWidget(*node);
        stale_ = true;
        return;
    }
    RemoveWidget(c);
}

void UiSystem::AddWidget(Component& c, detail::DrawnKind kind) {
    using detail::DrawnKind;
    auto* image = kind == DrawnKind::Image ? static_cast<Image*>(&c) : nullptr;
    auto* text = kind == DrawnKind::Text ? static_cast<Text*>(&c) : nullptr;
    auto* slider = kind == DrawnKind::Slider ? static_cast<Slider*>(&c) : nullptr;
    auto* button = kind == DrawnKind::Button ? static_cast<Button*>(&c) : nullptr;
    auto* cityMap = kind == DrawnKind::CityMap ? static_cast<CityMap*>(&c) : nullptr;
    if (!image && !text && !slider && !button && !cityMap) return;
    SceneNode& node = c.node();
    Canvas* canvas = CanvasOf(node);
    if (!canvas) return;
    auto [it, added] = widgets_.try_emplace(&node);
    UiWidget& w = it->second;
    w.canvas = canvas;
    // The hierarchy list holds a pointer to the map's entry, so the entry must stay in the map for
    // as long as it is listed.
    if (added) {
        w.node = &node;
        inHierarchy_.Insert(&w);
    }
    // The first widget of a kind on a node is the one that counts, as GetComponent finds it.
    if (image && !w.image) w.image = image;
    if (text && !w.text) w.text = text;
    if (slider && !w.slider) w.slider = slider;
    if (button && !w.button) w.button = button;
    if (cityMap && !w.cityMap) w.cityMap = cityMap;
    // The latest main action added replaces one not yet taken, so the highlight goes to the newest
    // card.
    if (button && button->mainAction) shownMainAction_ = button;
    stale_ = true;
}

void UiSystem::RemoveWidget(Component& c) {
    auto it = widgets_.find(&c.node());
    if (it == widgets_.end()) return;
    UiWidget& w = it->second;
    // A slot is cleared only by the component that fills it; removing a second image of the node
    // leaves the first in place.
    if (w.image == &c) w.image = nullptr;
    if (w.text == &c) w.text = nullptr;
    if (w.slider == &c) w.slider = nullptr;
    if (w.button == &c) w.button = nullptr;
    if (w.cityMap == &c) w.cityMap = nullptr;
    if (HasNoWidget(w)) DropWidget(c.node());
    stale_ = true;
}

void UiSystem::DropWidget(const SceneNode& node) {
    auto it = widgets_.find(&node);
    if (it == widgets_.end()) return;
    // Unlisted while the entry still exists: after the erase below this pointer would dangle.
    inHierarchy_.Erase(&it->second);
    widgets_.erase(it);
    stale_ = true;
}

// Enters the active widgets of a subtree that now has a canvas. An inactive node ends the descent,
// as nothing beneath it is drawn, and slots already filled stay as they are, so nodes listed
// before may be walked again.
void UiSystem::AdoptSubtree(SceneNode& node) {
    if (!node.activeInHierarchy()) return;
    for (std::size_t i = 0; i < node.componentCount(); ++i) {
        if (Component& c = node.component(i); c.isActiveAndEnabled()) AddWidget(c, detail::ClassifyDrawn(c));
    }
    for (std::size_t i = 0; i < node.childCount(); ++i) AdoptSubtree(node.child(i));
}

void UiSystem::Reorder(SceneNode& moved) {
    // A moved node may have left its canvas or come under another one.
    std::vector<const SceneNode*> gone;
    for (auto& [node, widget] : widgets_) {
        if (!detail::IsWithin(*node, moved)) continue;
        widget.canvas = CanvasOf(*node);
        if (!widget.canvas) gone.push_back(node);
    }
    for (const SceneNode* node : gone) DropWidget(*node);
    inHierarchy_.Reorder(moved);
    // Last, for widgets that had no entry because they stood outside any canvas before the move.
    AdoptSubtree(moved);
    stale_ = true;
}

// Works the drawing order out again after a change: the hierarchy order, canvases then sorted
// by their sortingOrder (stable, so canvases of one sortingOrder keep their hierarchy order).
void UiSystem::Refresh() {
    // sortingOrder is a public field that is written without a call to this class, so it is
    // compared with the copy each time.
    for (auto& [canvas, sorting] : canvases_) {
        if (canvas->sortingOrder != sorting) stale_ = true;
    }
    if (!stale_) return;
    for (auto& [canvas, sorting] : canvases_) sorting = canvas->sortingOrder;
    drawOrder_.assign(inHierarchy_.items().begin(), inHierarchy_.items().end());
    // Canvases with sortingOrder 0, 10, 0 in the hierarchy come out first, third, second: the 10
    // is drawn on top.
    std::stable_sort(drawOrder_.begin(), drawOrder_.end(),
                     [](const UiWidget* a, const UiWidget* b) { return a->canvas->sortingOrder < b->canvas->sortingOrder; });
    targets_.clear();
    for (const UiWidget* w : drawOrder_) {
        if (w->button || w->image) targets_.push_back(w);
    }
    stale_ = false;
}

// The reference is to the member list, which a later call refills once something has changed; do
// not walk it across code that adds or removes widgets.
const std::vector<const UiWidget*>& UiSystem::Widgets() {
    Refresh();
    return drawOrder_;
}

const std::vector<const UiWidget*>& UiSystem::RaycastTargets() {
    Refresh();
    return targets_;
}

// --- Taps ---

SceneNode* UiSystem::TopmostTargetAt(Vec2 point) {
    const std::vector<const UiWidget*>& targets = RaycastTargets();
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        const UiWidget& w = **it;
        // A target without a button has an image, so the image is not null here. A button takes
        // the tap even when not interactable, and so shields what lies under it.
        bool takesTaps = w.button || (w.image->enabled && w.image->raycastTarget);
        if (takesTaps && UiRect::RectOf(*w.node).Contains(point)) return w.node;
    }
    return nullptr;
}

// The topmost target may be an icon inside a button, so the search climbs from it to the nearest
// button. It stops at the hit's canvas: a panel with no button above it yields null, and a card on
// its own canvas does not press a button it hangs from.
Button* UiSystem::ButtonAt(Vec2 point) {
    SceneNode* hit = TopmostTargetAt(point);
    if (!hit) return nullptr;
    const SceneNode* canvasNode = &widgets_.at(hit).canvas->node();
    for (SceneNode* node = hit; node; node = node->parent()) {
        if (auto it = widgets_.find(node); it != widgets_.end() && it->second.button) return it->second.button;
        if (node == canvasNode) break;
    }
    return nullptr;
}

bool UiSystem::Reachable(Button& button) {
    if (!button.interactable || !button.node().activeInHierarchy()) return false;
    // On the canvas: a strip of buttons slid aside (the second page of missions) is out of reach.
    Vec2 centre = UiRect::RectOf(button.node()).center();
    // The right and bottom edges are outside: a button 200 wide at x 1180 has its centre at 1280
    // and is out of reach, at x 1179 it is in.
    CanvasRect canvas{{0, 0}, Canvas::kReferenceSize};
    return canvas.Contains(centre) && ButtonAt(centre) == &button;
}

// A click needs the press and the release on the same button; sliding off before letting go
// cancels it. Events are taken in order, so a tap begun and ended within one frame still clicks.
void UiSystem::Dispatch(const std::vector<Input::PointerEvent>& events) {
    for (const Input::PointerEvent& e : events) {
        Button* hit = ButtonAt(e.position);
        if (e.kind == Input::PointerEvent::Kind::Down) {
            if (pressed_) pressed_->pressed_ = false;
            pressed_ = hit && hit->interactable ? hit : nullptr;
            if (pressed_) pressed_->pressed_ = true;
            Drag(e.position);
            continue;
        }
        Button* released = pressed_;
        if (released) released->pressed_ = false;
        // Cleared before Click, so that the button's actions find no press still held.
        pressed_ = nullptr;
        if (released && released == hit) released->Click();
    }
}

void UiSystem::Drag(Vec2 point) {
    Slider* slider = pressed_ ? pressed_->GetComponent<Slider>() : nullptr;
    if (!slider) return;
    CanvasRect r = UiRect::RectOf(pressed_->node());
    // A slider 200 wide at x 100 gets 0.25 for a pointer at 150, and 1 for one at 400, past its
    // end. Zero width would divide by zero.
    if (r.size.x > 0) slider->SetNormalizedValue(std::clamp((point.x - r.min.x) / r.size.x, 0.0f, 1.0f));
}

// Without this a later release, drag or highlight could still use the button through the pointers
// kept here.
void UiSystem::Forget(Button& button) {
    button.pressed_ = false;
    if (pressed_ == &button) pressed_ = nullptr;
    if (shownMainAction_ == &button) shownMainAction_ = nullptr;
}

Button* UiSystem::PressableWithRole(ButtonRole role, bool inReach) {
    for (const UiWidget* w : Widgets()) {
        Button* b = w->button;
        if (!b || b->role != role) continue;
        // Without inReach a button covered by a card still counts, which lets the loss of focus
        // press Pause under a hint.
        if (inReach ? Reachable(*b) : b->interactable && w->node->activeInHierarchy()) return b;
    }
    return nullptr;
}

bool UiSystem::PressFirst(std::initializer_list<ButtonRole> roles, bool inReach) {
    // The order of the roles decides, not the drawing order: a later role is tried only when no
    // button of the earlier ones can be pressed.
    for (ButtonRole role : roles) {
        if (role == ButtonRole::None) continue;  // None is every unassigned button: never a key's
        if (Button* button = PressableWithRole(role, inReach)) {
            // The search has ended by now, so a click that changes the widgets disturbs no walk
            // over them.
            button->Click();
            return true;
        }
    }
    return false;
}

bool UiSystem::PressFirstOf(std::initializer_list<ButtonRole> roles) { return PressFirst(roles, false); }
bool UiSystem::PressFirstReachableOf(std::initializer_list<ButtonRole> roles) { return PressFirst(roles, true); }

// Tells whether a button of the role is present, even if covered or not interactable, unlike the
// reach test for keys.
bool UiSystem::Shows(ButtonRole role) {
    if (role == ButtonRole::None) return false;
    for (const UiWidget* w : Widgets()) {
        if (w->button && w->button->role == role && w->node->activeInHierarchy()) return true;
    }
    return false;
}
