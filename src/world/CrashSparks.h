#pragma once

#include "platform/Component.h"
#include "platform/Vec3.h"

class Effects;
class Rigidbody;

// On the player's car: a hard crash (a contact that begins while the car closes in on a traffic
// car or an obstacle faster than kHardCrash) throws sparks from the point of contact and shakes
// the camera; a soft touch does neither. The closing speed is what the contact took from the
// car's velocity in its physics step, measured against the velocity just before the step.
// Visual only.
class CrashSparks : public Component {
public:
    static constexpr float kHardCrash = 3;   // m/s
    static constexpr int kSparks = 20;       // in a burst
    static constexpr float kShakePerSpeed = 0.05f;  // metres of shake per m/s of closing speed
    static constexpr float kMaxShake = 0.8f;        // metres

    Effects* effects = nullptr;

    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter(Collision& collision) override;

private:
    const Rigidbody* body_ = nullptr;
    Vec3 before_;  // the car's velocity as its physics step began, m/s
    unsigned bursts_ = 0;
};
