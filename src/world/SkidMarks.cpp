/*
 * Each frame, Update decides from the car's velocity and handbrake whether the tyres slide, then
 * lays streaks and puffs at the points Wheel computes. The previous frame's skidding_ separates a
 * new streak from a continued one. Awake must have found both components.
 */
#include "world/SkidMarks.h"

#include <cmath>

#include "platform/Effects.h"
#include "platform/Engine.h"
#include "platform/VehicleController.h"
#include "platform/physics/Rigidbody.h"
#include "world/detail/VisualHash.h"

namespace {

constexpr float kTrack = 0.8f;   // metres from the car's middle to a rear tyre, sideways
constexpr float kRearAxle = -1.4f;  // metres along the car

// Leaves out y, so climbing or falling does not count as sliding.
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.z * b.z; }


}  // namespace

void SkidMarks::Awake() {
    car_ = GetComponent<VehicleController>();
    body_ = GetComponent<Rigidbody>();
}

Vec3 SkidMarks::Wheel(int side) const {
    Vec3 p = node().position() + node().rotation() * Vec3{side ? kTrack : -kTrack, 0, kRearAxle};
    p.y = 0;
    return p;
}

void SkidMarks::Update() {
    if (!car_ || !body_ || !effects) return;
    Vec3 v = body_->velocity();
    float along = Dot(v, node().forward()), sideways = std::abs(Dot(v, node().right()));
    bool handbrake = !body_->isKinematic() && (car_->autopilot ? car_->autopilot->handbrake : car_->ReadPlayer().handbrake);
    bool was = skidding_;
    skidding_ = (handbrake && std::abs(along) > kHandbrakeSpeed) || sideways > kSlip;
    if (!skidding_) return;
    for (int side = 0; side < 2; ++side) {
        Vec3 wheel = Wheel(side);
        if (!was) {
            laidTo_[side] = wheel;  // a new streak starts here
            continue;
        }
        // Below 0.35 m the end point stays put, so slow movement adds up across frames into one
        // segment.
        if (Vec3::Distance(wheel, laidTo_[side]) < kMarkLength) continue;
        effects->AddMark(laidTo_[side], wheel);
        laidTo_[side] = wheel;
    }
    double now = engine().time().time();
    if (now < nextPuff_) return;
    nextPuff_ = now + kPuffEvery;
    // Counting first makes the first puff odd, at side 1; sides then alternate.
    ++puffs_;
    effects->AddPuff(Wheel(static_cast<int>(puffs_ % 2)), detail::VisualHash(puffs_));
}
