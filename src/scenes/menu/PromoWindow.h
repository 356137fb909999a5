#pragma once

class SceneNode;

namespace menu {

// The cross-promotion window on the start screen, with its controller.
void BuildPromoWindow(SceneNode& screen);

}  // namespace menu
