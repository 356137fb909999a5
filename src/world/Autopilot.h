#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Vec3.h"
#include "platform/WeakRef.h"

class VehicleController;

// The streets the autopilot drives on: a grid of straight streets, traffic on the right.
struct RoadGrid {
    std::vector<float> xs;  // x of each north-south street, west to east
    std::vector<float> zs;  // z of each east-west street, north to south
    float lane = 5;         // metres from a street's centre line to the lane the taxi drives in
};

// A test course's line through its cones, in world coordinates, start to goal.
class CoursePath : public Component {
public:
    std::vector<Vec3> points;
};

// Drives the player's car to its current target: the nearest active "ReachPoint" zone, else the
// nearest active "Customer" zone; in a driving test along the course to its goal. It keeps to the
// streets and the right-hand lane, slows for corners, stops behind traffic (and backs away from a
// traffic car pressed against its nose, which would otherwise stand for ever) and parks by
// standing in the zone until the parking completes.
class Autopilot : public Component {
public:
    RoadGrid grid;
    SceneNode* controls = nullptr;  // the driving controls: while they are hidden, the car stands
    bool on = false;
    float cruise = 11;  // m/s

    void Awake() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    SceneNode* FindTarget() const;
    void Plan(SceneNode& target);
    std::vector<Vec3> StreetRoute(Vec3 from, Vec3 heading, Vec3 to, Vec3 toHeading) const;
    Vec3 AimAlong(Vec3 here, float distance) const;

    VehicleController* controller_ = nullptr;
    // Weak, so that a new zone made where a destroyed one was in memory (the next passenger's,
    // right after a drop-off) is not taken for the target already planned for.
    WeakRef<SceneNode> target_;
    std::vector<Vec3> path_;
    Vec3 startPoint_;  // where the car stood when the path was planned
    std::size_t next_ = 0;
};
