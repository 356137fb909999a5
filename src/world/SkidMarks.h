#pragma once

#include <array>

#include "platform/Component.h"
#include "platform/Vec3.h"

class Effects;
class Rigidbody;
class VehicleController;

// On the player's car: while the rear tyres slide (the handbrake pulled at speed, or a corner
// taken so hard that the car slips sideways faster than kSlip), they leave dark streaks on the
// road and puffs of smoke. Visual only: it reads the car and writes into the effects.
class SkidMarks : public Component {
public:
    static constexpr float kSlip = 2.6f;            // m/s sideways: a hard corner
    static constexpr float kHandbrakeSpeed = 3;     // m/s: slower, a pulled handbrake only stops
    static constexpr float kMarkLength = 0.35f;     // metres of a streak's segment
    static constexpr double kPuffEvery = 0.07;      // seconds of game time between puffs

    Effects* effects = nullptr;

    void Awake() override;
    void Update() override;

private:
    Vec3 Wheel(int side) const;

    const VehicleController* car_ = nullptr;
    const Rigidbody* body_ = nullptr;
    bool skidding_ = false;
    std::array<Vec3, 2> laidTo_{};  // where each rear tyre's streak last ended
    double nextPuff_ = 0;
    unsigned puffs_ = 0;
};
