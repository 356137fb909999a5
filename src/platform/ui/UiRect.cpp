/*
 * Finds a UI node's rect by recursing up to the canvas and placing each rect within its parent's.
 */
#include "platform/ui/UiRect.h"

#include "platform/SceneNode.h"

CanvasRect UiRect::RectOf(const SceneNode& node) {
    if (node.GetComponent<Canvas>() || !node.parent()) return {{0, 0}, Canvas::kReferenceSize};
    CanvasRect parent = RectOf(*node.parent());
    const UiRect* rect = node.GetComponent<UiRect>();
    if (!rect) return parent;
    Vec2 anchorPoint{parent.min.x + parent.size.x * rect->anchor.x, parent.min.y + parent.size.y * rect->anchor.y};
    // With all defaults in a 1280 by 720 parent: 640 - 50 = 590 and 360 - 50 = 310.
    Vec2 min{anchorPoint.x + rect->anchoredPosition.x - rect->size.x * rect->pivot.x,
             anchorPoint.y + rect->anchoredPosition.y - rect->size.y * rect->pivot.y};
    return {min, rect->size};
}
