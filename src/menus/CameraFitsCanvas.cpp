/*
 * Sets the camera's height from the window's shape, once on waking and then after each frame's
 * updates.
 */
#include "menus/CameraFitsCanvas.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/Engine.h"

namespace {

constexpr float kCanvasAspect = 1280.0f / 720.0f;

}  // namespace

void CameraFitsCanvas::Awake() {
    camera_ = GetComponent<Camera>();
    LateUpdate();
}

void CameraFitsCanvas::LateUpdate() {
    if (!camera_) return;
    const Display& display = engine().display();
    float aspect = display.height() > 0 ? static_cast<float>(display.width()) / static_cast<float>(display.height()) : kCanvasAspect;
    // At 1024 by 768 the aspect is 1.33, so a height of 13 becomes about 17.3.
    camera_->height = height * std::max(1.0f, kCanvasAspect / aspect);
}
