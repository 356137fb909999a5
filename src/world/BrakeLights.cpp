#include "world/BrakeLights.h"

#include "platform/SceneNode.h"
#include "platform/Shape.h"
#include "platform/VehicleController.h"

namespace {

constexpr float kRolling = 0.3f;  // m/s forward above which the brake pedal brakes, not reverses

}  // namespace

void BrakeLights::Awake() {
    car_ = GetComponent<VehicleController>();
    if (lamps) lamps->color = kDark;
}

void BrakeLights::Update() {
    if (!car_ || !lamps) return;
    // The same commands the car drives by this frame, read again: reading changes nothing.
    VehicleController::Commands c = car_->autopilot ? *car_->autopilot : car_->ReadPlayer();
    lit_ = c.handbrake || (c.throttle < -0.05f && car_->speed() > kRolling);
    lamps->color = lit_ ? kLit : kDark;
    if (glow && glow->activeSelf() != lit_) glow->SetActive(lit_);
}
