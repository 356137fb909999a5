#include "world/CameraZoom.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/Effects.h"
#include "platform/Engine.h"
#include "platform/VehicleController.h"
#include "platform/ui/Image.h"
#include "world/CameraFollowPlayer.h"
#include "world/TaxiModel.h"

namespace {

constexpr float kViewPerHeight = 1.8f;   // metres seen top to bottom per metre of height
constexpr float kSpeedSeconds = 0.6f;    // the speed the view follows lags this much: wobbles do not show
constexpr float kHeightSeconds = 0.5f;   // and the height follows that speed this much
constexpr float kCloseSeconds = 0.7f;    // the close-in and its way back

// The share of the way to a target that `seconds` of lag covers in a frame of `dt`, the same
// curve whatever the frame rate.
float Approach(float dt, float seconds) { return 1 - std::exp(-dt / seconds); }

// A small hash of a number to -1..1, so that the shake wanders without the engine's random draws.
float Wobble(double t, float salt) {
    float x = std::sin(static_cast<float>(t) * 91.7f + salt * 12.9898f) * 43758.5453f;
    return (x - std::floor(x)) * 2 - 1;
}

bool Shown(const SceneNode& model, TaxiPart part) {
    const SceneNode* p = FindPart(model, part);
    return p && p->activeSelf();
}

}  // namespace

void CameraZoom::Awake() {
    camera_ = GetComponent<Camera>();
    if (camera_) camera_->height = kRestHeight;
}

// Parked for a passenger: the rules show an open door from the moment the blackout begins to
// fade until the car is released; the close-in waits until the fade has cleared the view.
bool CameraZoom::PassengerSequenceShows() const {
    const auto* follow = GetComponent<CameraFollowPlayer>();
    const SceneNode* car = follow ? follow->target : nullptr;
    const SceneNode* model = car ? FindPart(*car, VehiclePart::Model) : nullptr;
    if (!model) return false;
    bool doorOpen = false;
    for (TaxiPart door : {TaxiPart::DoorOpenLeft, TaxiPart::DoorOpenRight, TaxiPart::RearDoorOpen}) doorOpen = doorOpen || Shown(*model, door);
    if (!doorOpen) return false;
    return !blackout || !blackout->node().activeInHierarchy() || blackout->opacity() <= 0.001f;
}

void CameraZoom::LateUpdate() {
    if (!camera_) return;
    float dt = static_cast<float>(engine().time().deltaTime());
    const auto* follow = GetComponent<CameraFollowPlayer>();
    const VehicleController* car = follow && follow->target ? follow->target->GetComponent<VehicleController>() : nullptr;
    float topSpeed = car ? car->tuning.topSpeed : 1;
    float speed = car ? std::max(0.0f, car->speed()) : 0;
    speed_ += (speed - speed_) * Approach(dt, kSpeedSeconds);

    closingIn_ = PassengerSequenceShows();
    float pace = std::clamp(speed_ / topSpeed, 0.0f, 1.0f);
    float target = closingIn_ ? kCloseHeight : kRestHeight + (kTopSpeedHeight - kRestHeight) * pace;
    height_ += (target - height_) * Approach(dt, closingIn_ || height_ < kRestHeight ? kCloseSeconds : kHeightSeconds);
    camera_->height = height_;
    // The look-ahead grows with the same pace, so that the car settles low in the view as the
    // view widens; closed in, the car sits in the middle.
    float ahead = closingIn_ ? 0 : kLookAheadShare * kViewPerHeight * height_ * pace;
    camera_->lookAhead += (ahead - camera_->lookAhead) * Approach(dt, kHeightSeconds);

    float jolt = effects ? effects->jolt() : 0;
    double t = engine().time().time();
    camera_->shake = jolt > 0 ? Vec3{Wobble(t, 1) * jolt, 0, Wobble(t, 2) * jolt} : Vec3{};
}
