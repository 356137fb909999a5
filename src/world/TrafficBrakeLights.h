#pragma once

#include "platform/Component.h"

class Shape;
class WaypointMover;

// On a traffic car: its brake lights glow while it stands or slows down, so that the player can
// read a queue at a junction from behind. Visual only: it reads the mover and colours a shape.
class TrafficBrakeLights : public Component {
public:
    static constexpr float kStanding = 0.5f;  // m/s
    // m/s lost in a frame below which the car is cruising, not braking (a mover slows down by
    // several m/s each second when it brakes).
    static constexpr float kSlowing = 0.002f;

    Shape* lamps = nullptr;

    void Awake() override;
    void Update() override;

private:
    const WaypointMover* mover_ = nullptr;
    float lastSpeed_ = 0;
};
