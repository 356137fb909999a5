/*
 * Converts lengths between the reference layout and the display by plain proportion, width and
 * height separately, and switches groups of nodes or colliders. The display size is read at each
 * call, so a stored result goes stale when the size changes.
 */
#include "ads/AppController_Vok.h"

#include "platform/Engine.h"
#include "platform/SceneNode.h"
#include "platform/physics/Collider.h"

namespace {

float ScreenWidth() { return static_cast<float>(Engine::Current().display().width()); }
float ScreenHeight() { return static_cast<float>(Engine::Current().display().height()); }

}  // namespace

// The products are evaluated left to right, as the layout code that relies on them expects.
float AppController_Vok::getMWidth(float pWidth) { return pWidth * 100 / 1280 / 100 * ScreenWidth(); }
// On a display 1080 high, 72 gives 72 * 100 / 720 / 100 * 1080 = 108.
float AppController_Vok::getMHeight(float pHeight) { return pHeight * 100 / 720 / 100 * ScreenHeight(); }

float AppController_Vok::getRWidth(float pWidth) {
    float width = ScreenWidth();
    return width > 0 ? pWidth * 100 / width / 100 * 1280 : 0;
}

float AppController_Vok::getRHeight(float pHeight) {
    float height = ScreenHeight();
    return height > 0 ? pHeight * 100 / height / 100 * 720 : 0;
}

// The flag is the new state: true switches the nodes on.
void AppController_Vok::ButtonsOff(const std::vector<SceneNode*>& offButton, bool trueOrFalse) {
    for (SceneNode* node : offButton) SetActiveIfPresent(node, trueOrFalse);
}

void AppController_Vok::CollidersOff(const std::vector<SceneNode*>& offCollider, bool trueOrFalse) {
    for (SceneNode* node : offCollider) {
        if (!node) continue;
        if (auto* collider = node->GetComponent<Collider>()) collider->SetEnabled(trueOrFalse);
    }
}
