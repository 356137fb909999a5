/*
 * Puts each listed UI node into one of two stored rects, working out the choice afresh on every
 * pass so that no earlier state has to be remembered.
 */
#include "game/AltLayout.h"

#include "platform/SceneNode.h"
#include "platform/ui/UiRect.h"

AltLayout::Move AltLayout::Of(SceneNode& node, Vec2 otherAt, Vec2 otherSize) {
    UiRect* rect = node.GetComponent<UiRect>();
    if (!rect) return {};
    // The usual layout is whatever the rect holds at this moment, so call this after the node has
    // been built in its place.
    return {.rect = rect, .at = rect->anchoredPosition, .size = rect->size, .otherAt = otherAt, .otherSize = otherSize};
}

void AltLayout::OnEnable() { Place(); }

void AltLayout::LateUpdate() { Place(); }

bool AltLayout::Other() const {
    if (whileOff && !whileOff->activeSelf()) return true;
    for (const SceneNode* node : whileShown) {
        if (node && node->activeInHierarchy()) return true;
    }
    return false;
}

void AltLayout::Place() {
    bool other = Other();
    for (const Move& move : moves) {
        if (!move.rect) continue;
        move.rect->anchoredPosition = other ? move.otherAt : move.at;
        move.rect->size = other ? move.otherSize : move.size;
    }
}
