#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Vec3.h"

class SceneNode;
class UiRect;

// Moves UI nodes between two layouts as other nodes show or hide, switching nothing on or off:
// a card that is tucked under a modal card while one covers the screen, buttons that close up
// round a button the rules hide. Nothing but the rects changes, so a text being revealed on a
// moved card goes on from where it was. It looks as its own node shows, and each frame after the
// updates that may open or close the others.
class AltLayout : public Component {
public:
    // Where one node goes in each layout, in canvas pixels as its UiRect takes them.
    struct Move {
        UiRect* rect = nullptr;
        Vec2 at, size;            // the usual layout
        Vec2 otherAt, otherSize;  // the other one
    };
    // The move of `node` from where it was built to `otherAt` at `otherSize`.
    static Move Of(SceneNode& node, Vec2 otherAt, Vec2 otherSize);

    void OnEnable() override;
    void LateUpdate() override;

    // Whether the other layout holds now: one of `whileShown` is active in the hierarchy, or
    // `whileOff` is switched off itself (whatever its parents).
    bool Other() const;

    std::vector<Move> moves;
    std::vector<const SceneNode*> whileShown;
    const SceneNode* whileOff = nullptr;

private:
    void Place();
};
