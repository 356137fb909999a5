#include "world/CameraFollowPlayer.h"

#include "platform/SceneNode.h"

namespace {

constexpr float kFollow = 0.1f;  // of the remaining distance, each frame

}  // namespace

void CameraFollowPlayer::Update() {
    if (!target) return;
    Vec3 here = node().position(), there = target->position();
    if (here == there) return;
    node().SetPosition(here + (there - here) * kFollow);
    node().SetRotation(target->rotation());  // the interpolation with factor 1: the target's rotation
}
