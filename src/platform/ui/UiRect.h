#pragma once

#include "platform/Component.h"
#include "platform/Vec3.h"

// A rectangle on the canvas (reference pixels, origin top left, y down).
struct CanvasRect {
    Vec2 min;
    Vec2 size;
    bool Contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y; }
    Vec2 center() const { return {min.x + size.x * 0.5f, min.y + size.y * 0.5f}; }
};

// The placement of a UI node inside its parent's rect: the anchor is a point of the parent (0..1
// on each axis, 0,0 its top left), the pivot a point of this rect that is put at the anchor
// shifted by anchoredPosition. A node under the canvas without a UiRect fills its parent.
class UiRect : public Component {
public:
    UiRect() = default;
    UiRect(Vec2 anchor_, Vec2 anchoredPosition_, Vec2 size_, Vec2 pivot_ = {0.5f, 0.5f})
        : anchor(anchor_), pivot(pivot_), anchoredPosition(anchoredPosition_), size(size_) {}

    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 size{100, 100};

    // Where this node lies on the canvas.
    static CanvasRect RectOf(const SceneNode& node);
};

// The root of a UI tree: its rect is the whole reference canvas. Canvases draw in the order of
// sortingOrder, then of the hierarchy; within one, later siblings draw on top.
class Canvas : public Component {
public:
    static constexpr Vec2 kReferenceSize{1280, 720};
    int sortingOrder = 0;
};
