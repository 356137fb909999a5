#pragma once

#include "platform/Color.h"
#include "platform/Component.h"

class SceneNode;
class Shape;
class VehicleController;

// On the player's car: its taillights glow while the driver brakes (brake or reverse held while
// the car still rolls forward, or the handbrake) and are dark otherwise. Visual only.
class BrakeLights : public Component {
public:
    static constexpr Color kLit{1, 0.12f, 0.1f, 1};
    static constexpr Color kDark{0.38f, 0.05f, 0.05f, 1};

    Shape* lamps = nullptr;  // the taillights part's shape
    SceneNode* glow = nullptr;  // shown while they glow: their light on the road behind

    bool lit() const { return lit_; }

    void Awake() override;
    void Update() override;

private:
    const VehicleController* car_ = nullptr;
    bool lit_ = false;
};
