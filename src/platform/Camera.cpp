/*
 * Returns the first listed camera whose node has the main tag, or null.
 */
#include "platform/Camera.h"

#include "platform/Engine.h"

Camera* Camera::main(const Engine& engine) {
    for (Camera* camera : engine.drawLists().cameras()) {
        if (camera->node().CompareTag(kMainCameraTag)) return camera;
    }
    return nullptr;
}
