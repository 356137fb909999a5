#pragma once

#include <optional>

#include "platform/Component.h"

class Button;
class Rigidbody;

// The player's car: an arcade model on the dynamic body of its node. Throttle, brake and reverse,
// steering that widens its turns with speed, lateral grip, a handbrake that lets the rear slide,
// a top speed. Driven by the keys and pad buttons bound to the driving actions (KeyBindings: by
// default the arrows or WASD, Space for the handbrake, the d-pad), the pad's left stick and
// triggers, and the on-screen controls, or by an autopilot's commands. A
// kinematic body or heavy drag holds the car still.
class VehicleController : public Component {
public:
    struct Tuning {
        float topSpeed = 18;         // m/s
        float acceleration = 5.5f;   // m/s² from standstill
        float braking = 14;          // m/s²
        float reverseSpeed = 6;      // m/s
        float grip = 7;              // how fast sideways sliding dies away, 1/s
        float handbrakeGrip = 1.2f;
        float turnRadius = 7;        // metres at walking pace; wider with speed
        // The body's linear drag in normal driving: the engine overcomes up to this much, so
        // that the car still reaches topSpeed. A heavier drag (a parked car's) holds it.
        float drag = 0.05f;
    };
    struct Commands {
        float throttle = 0;  // -1 (brake, then reverse) .. 1
        float steer = 0;     // -1 left .. 1 right
        bool handbrake = false;
    };

    Tuning tuning;
    // The on-screen controls, pressed and held.
    Button* steerLeftButton = nullptr;
    Button* steerRightButton = nullptr;
    Button* accelerateButton = nullptr;
    Button* brakeButton = nullptr;
    // When set, these commands drive instead of the player (the autopilot).
    std::optional<Commands> autopilot;

    // Forward speed, m/s (negative when reversing).
    float speed() const;
    Commands ReadPlayer() const;

    void Awake() override;
    void FixedUpdate() override;

private:
    Rigidbody* body_ = nullptr;
};
