#include "platform/Camera.h"

#include "platform/Engine.h"

Camera* Camera::main(const Engine& engine) {
    for (SceneNode* node : engine.FindAllWithTag(kMainCameraTag)) {
        if (auto* camera = node->GetComponent<Camera>()) return camera;
    }
    return nullptr;
}
