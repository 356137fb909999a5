#pragma once

#include <array>

#include "platform/Component.h"
#include "platform/Quat.h"
#include "platform/Vec3.h"
#include "world/FigureModel.h"

class SceneNode;

// On a figure on the kerb: while the taxi's passenger sequence plays for it (the rules show its
// thanks), its drawn parts walk. A passenger getting in walks from where it stands to the taxi's
// open door and waits there until the rules hide it; one getting out steps from the open rear
// door and walks back to its place on the kerb. Visual only: only the parts before the zone
// move (the body, head, pizza box, phone and thanks), never the figure's own node, which holds
// what the rules read, nor its zone.
class FigureWalk : public Component {
public:
    static constexpr float kWalkSpeed = 1.3f;     // m/s, or faster when the way is long
    static constexpr double kFirstStep = 0.5;     // seconds of game time from the doors opening
    // Seconds the walk takes at most: it ends well inside the 5 s the doors stand open.
    static constexpr double kWalkSeconds = 3.8;

    bool boards = true;  // a passenger getting in; false for one getting out at a destination

    void Update() override;
    void OnDisable() override;

private:
    static constexpr std::size_t kParts = PartIndex(FigurePart::Zone);

    bool Begin();
    void Place(Vec3 world, Vec3 heading);

    bool walking_ = false;
    double since_ = 0;     // game time the doors opened
    float speed_ = kWalkSpeed;  // m/s
    Vec3 from_, to_;       // world points of the walk
    Quat turn_ = Quat::Identity();  // of the parts, from the figure's own facing
    std::array<Vec3, kParts> restPosition_{};
    std::array<Quat, kParts> restRotation_{};
};
