#include "platform/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"

namespace {

constexpr float kRollingResistance = 1.5f;  // m/s² when coasting
constexpr float kRadToDeg = 57.2957795f;

float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.z * b.z; }

bool Held(const Button* b) { return b && b->pressed(); }

}  // namespace

void VehicleController::Awake() { body_ = GetComponent<Rigidbody>(); }

float VehicleController::speed() const { return body_ ? Dot(body_->velocity(), node().forward()) : 0; }

VehicleController::Commands VehicleController::ReadPlayer() const {
    const Input& in = engine().input();
    // The keys and pad buttons the player bound (the controls card), the arrows and WASD unless
    // rebound.
    const KeyBindings& keys = engine().playerInput().bindings();
    bool forward = keys.Held(in, DrivingAction::Accelerate);
    bool back = keys.Held(in, DrivingAction::Brake);
    bool left = keys.Held(in, DrivingAction::SteerLeft);
    bool right = keys.Held(in, DrivingAction::SteerRight);
    bool handbrake = keys.Held(in, DrivingAction::Handbrake);
    float triggerRight = in.GetAxis("TriggerRight"), triggerLeft = in.GetAxis("TriggerLeft"), steerAxis = in.GetAxis("LeftX");
    // The keys and the pad drive only while the car's on-screen controls (where it has them) can
    // be reached: a card over them (the pause card, a level's end) takes the arrows for its
    // highlight, as it takes the taps. Asked only while something is held, as it walks the UI.
    bool held = forward || back || left || right || handbrake || triggerRight != 0 || triggerLeft != 0 || steerAxis != 0;
    if (held && accelerateButton && accelerateButton->node().activeInHierarchy() && !engine().ui().Reachable(*accelerateButton)) {
        forward = back = left = right = handbrake = false;
        triggerRight = triggerLeft = steerAxis = 0;
    }
    Commands c;
    forward = forward || Held(accelerateButton);
    back = back || Held(brakeButton);
    left = left || Held(steerLeftButton);
    right = right || Held(steerRightButton);
    c.throttle = std::clamp((forward ? 1.0f : 0.0f) - (back ? 1.0f : 0.0f) + triggerRight - triggerLeft, -1.0f, 1.0f);
    c.steer = std::clamp((right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f) + steerAxis, -1.0f, 1.0f);
    c.handbrake = handbrake;
    return c;
}

void VehicleController::FixedUpdate() {
    if (!body_ || body_->isKinematic()) return;
    Commands c = autopilot ? *autopilot : ReadPlayer();
    const Tuning& t = tuning;
    float dt = static_cast<float>(engine().time().fixedDeltaTime());
    Vec3 f = node().forward(), r = node().right();
    Vec3 v = body_->velocity();
    float along = Dot(v, f), side = Dot(v, r);

    // Along the car: accelerate toward the top speed, brake, reverse, or coast to a stop.
    float accel;
    if (c.throttle > 0.05f) {
        // The engine's pull falls to nothing at the top speed, plus what the body's drag takes
        // (physics damps the speed by drag x speed per second), up to the drag of normal driving.
        float dragged = std::min(body_->drag(), t.drag) * std::max(0.0f, along);
        accel = along < -0.5f ? t.braking : t.acceleration * std::max(0.0f, 1 - along / t.topSpeed) + dragged;
        accel *= c.throttle;
    } else if (c.throttle < -0.05f) {
        accel = along > 0.5f ? -t.braking : -t.acceleration * std::max(0.0f, 1 + along / t.reverseSpeed);
        accel *= -c.throttle;
    } else {
        accel = -std::clamp(along / dt, -kRollingResistance, kRollingResistance);
    }
    if (c.handbrake) accel -= std::clamp(along / dt, -t.braking * 0.6f, t.braking * 0.6f);
    along += accel * dt;

    // Across the car: grip takes the sideways slide away; the handbrake lets the rear go.
    side *= std::exp(-(c.handbrake ? t.handbrakeGrip : t.grip) * dt);

    // Turning: the yaw rate follows speed over a radius that widens as the car goes faster.
    float radius = t.turnRadius * (1 + 1.5f * std::abs(along) / t.topSpeed);
    float yawRate = c.steer * along / radius * (c.handbrake ? 1.35f : 1.0f);

    body_->SetVelocity(f * along + r * side);
    body_->SetAngularVelocity(yawRate * kRadToDeg);
}
