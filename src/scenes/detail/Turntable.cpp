/*
 * Adds the frame's share of game time to the angle and wraps it at 360, which keeps the float
 * precise over long runs; at 18 degrees a second a turn takes 20 seconds. The local rotation is
 * replaced whole, so a tilt set elsewhere on the node is lost.
 */
#include "scenes/detail/Turntable.h"

#include <cmath>

#include "platform/Engine.h"

void Turntable::Update() {
    angle_ = std::fmod(angle_ + degreesPerSecond * static_cast<float>(engine().time().deltaTime()), 360.0f);
    node().SetLocalEulerAngles({0, angle_, 0});
}
