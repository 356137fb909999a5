#include "world/DoorPanel.h"

#include <cmath>

#include "platform/SceneNode.h"
#include "platform/Shape.h"

void DoorPanel::Awake() { panel_ = GetComponent<Shape>(); }

void DoorPanel::LateUpdate() {
    const SceneNode* car = node().parent();
    if (!panel_ || !car) return;
    // Straight out of the car's side, in the door node's own frame.
    Vec3 out = node().rotation().Inverse() * (car->rotation() * Vec3{side, 0, 0});
    panel_->offset = Vec3{out.x, 0, out.z} * (length / 2);
    bool acrossX = std::abs(out.x) >= std::abs(out.z);
    panel_->size = acrossX ? Vec3{length, 0, thickness} : Vec3{thickness, 0, length};
}
