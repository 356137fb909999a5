#pragma once

#include <initializer_list>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Input.h"
#include "platform/Vec3.h"
#include "platform/ui/ButtonRole.h"
#include "platform/detail/DrawnKind.h"
#include "platform/detail/HierarchyOrder.h"

class Button;
class Canvas;
class CityMap;
class Component;
class Engine;
class Image;
class SceneNode;
class Slider;
class Text;

// One UI node that draws or takes taps, with its widgets (null where it has none of a kind).
struct UiWidget {
    SceneNode* node = nullptr;
    Canvas* canvas = nullptr;  // the canvas it is drawn on: its own node's, or its nearest ancestor's
    Image* image = nullptr;
    Text* text = nullptr;
    Slider* slider = nullptr;
    Button* button = nullptr;
    CityMap* cityMap = nullptr;
    // The canvas's own node: its image, if it has one, is not drawn.
    bool isCanvas() const;
};

// Keeps the UI's widgets in drawing order and routes pointer taps to buttons. The lists are kept
// up to date as widgets are enabled and disabled; the drawing order is worked out again only
// after such a change (or a canvas's sortingOrder changed), so a drawn frame walks no tree.
//
// A tap hits the topmost raycast target under the pointer (a Button, or an enabled Image that
// takes taps); the button on that node or its nearest ancestor below the canvas is pressed, and
// clicked when the pointer goes up over it again.
class UiSystem {
public:
    explicit UiSystem(Engine& engine) : engine_(engine) {}

    // Handles the frame's pointer events (the first step of a frame).
    void Dispatch(const std::vector<Input::PointerEvent>& events);
    // The pointer held at `point`: a slider pressed (a Slider on the pressed button's node)
    // follows it along its length.
    void Drag(Vec2 point);
    // The button a tap at this canvas point would press; null when none.
    Button* ButtonAt(Vec2 point);
    // A tap on the middle of the button would press it: active, interactable, on the canvas and
    // under no panel.
    bool Reachable(Button& button);
    // The main action (Button::mainAction) that most lately came into the hierarchy, until the
    // keys' highlight has taken it; null when none (or it has gone).
    Button* shownMainAction() const { return shownMainAction_; }
    void TakeShownMainAction() { shownMainAction_ = nullptr; }
    // The widgets of every active canvas, back to front: canvases by sortingOrder (then in
    // hierarchy order), and within a canvas depth first, so later siblings draw on top.
    const std::vector<const UiWidget*>& Widgets();
    // The widgets that may take a tap (a Button, or an Image), back to front. Whether an image
    // takes one now (enabled, raycastTarget) is for the caller to read.
    const std::vector<const UiWidget*>& RaycastTargets();
    void Forget(Button& button);

    // Presses the first button, in the order of the roles given, that has the role and can be
    // pressed now (active in the hierarchy and interactable); among buttons of one role the
    // first in drawing order wins (the widget list: no tree is walked). False when none could be pressed. A key stands for a list of
    // roles in priority order, so a renamed button still answers its key.
    bool PressFirstOf(std::initializer_list<ButtonRole> roles);
    // The same, among the buttons a tap could reach now (Reachable): a key pressed over a card
    // answers the card, never what it covers.
    bool PressFirstReachableOf(std::initializer_list<ButtonRole> roles);
    // A button of this role is active in the hierarchy, pressable or not.
    bool Shows(ButtonRole role);

private:
    // The first button of the role in drawing order that can be pressed now, or, with
    // `inReach`, that a tap could reach.
    Button* PressableWithRole(ButtonRole role, bool inReach);
    bool PressFirst(std::initializer_list<ButtonRole> roles, bool inReach);
    friend class Engine;

    struct NodeOfWidget {
        const SceneNode& operator()(const UiWidget* w) const { return *w->node; }
    };

    // Called by the engine as components are enabled and disabled, and as a subtree moves.
    void Add(Component& c, detail::DrawnKind kind);
    void Remove(Component& c, detail::DrawnKind kind);
    void Reorder(SceneNode& moved);

    void AddWidget(Component& c, detail::DrawnKind kind);
    void RemoveWidget(Component& c);
    void DropWidget(const SceneNode& node);
    void AdoptSubtree(SceneNode& node);
    void Refresh();
    SceneNode* TopmostTargetAt(Vec2 point);

    Engine& engine_;
    Button* pressed_ = nullptr;
    Button* shownMainAction_ = nullptr;  // cleared by Forget as the button leaves
    // Records by node; their addresses stay put while they live, so the lists can point at them.
    std::unordered_map<const SceneNode*, UiWidget> widgets_;
    detail::HierarchyList<UiWidget*, NodeOfWidget> inHierarchy_;
    // Each active canvas with the sortingOrder the drawing order was last worked out with.
    std::vector<std::pair<Canvas*, int>> canvases_;
    bool stale_ = true;
    std::vector<const UiWidget*> drawOrder_, targets_;
};
