#pragma once

#include <vector>

class SceneNode;

// Screen-size conversions between the 1280 x 720 reference layout and the display's pixels, and
// switch-off helpers for groups of nodes. Offered to the rest of the game; nothing calls them yet.
class AppController_Vok {
public:
    // Reference units to screen pixels.
    static float getMWidth(float pWidth);
    static float getMHeight(float pHeight);
    // Screen pixels to reference units; 0 while the screen has no size (a minimised window).
    static float getRWidth(float pWidth);
    static float getRHeight(float pHeight);
    // Sets every node's active flag, in order; null entries are passed over.
    static void ButtonsOff(const std::vector<SceneNode*>& offButton, bool trueOrFalse);
    // Switches the collider of every node on or off, in order; nodes without one are passed over.
    static void CollidersOff(const std::vector<SceneNode*>& offCollider, bool trueOrFalse);
};
