#pragma once

#include "platform/Component.h"

class Camera;
class Effects;
class Image;

// Beside CameraFollowPlayer on the game-play camera: how high the view is taken from and how
// far ahead it looks, which the follow rules leave alone. Standing, the view is close (the taxi
// about 60 x 120 px at 720 lines); with speed it pulls back and looks ahead until, at the car's
// top speed, about a block of road lies ahead of the car. When the taxi has parked for a
// passenger and the blackout has faded, it closes in on the car so that the passenger is seen
// getting in or out, and eases back when the car is released. A crash shakes it. Visual only:
// the camera node's place and turn are the follow rules', untouched here.
class CameraZoom : public Component {
public:
    static constexpr float kRestHeight = 15;       // metres, standing
    static constexpr float kTopSpeedHeight = 56;   // metres at top speed: 100 m of road top to bottom
    static constexpr float kCloseHeight = 7.5f;    // metres, while a passenger gets in or out
    // The share of the view's extent the middle of the view sits ahead of the car at top speed:
    // 0.3 puts the car a fifth of the way up from the bottom edge.
    static constexpr float kLookAheadShare = 0.3f;

    Image* blackout = nullptr;   // the screens' blackout, whose fade the close-in waits for
    Effects* effects = nullptr;  // whose jolt shakes the view

    // The taxi has parked, a door is open and the blackout has faded: the view closes in.
    bool closingIn() const { return closingIn_; }

    void Awake() override;
    void LateUpdate() override;

private:
    bool PassengerSequenceShows() const;

    Camera* camera_ = nullptr;
    float speed_ = 0;  // m/s forward, smoothed
    float height_ = kRestHeight;
    bool closingIn_ = false;
};
