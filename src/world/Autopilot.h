#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/VehicleController.h"
#include "platform/Vec3.h"
#include "platform/WeakRef.h"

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
//
// A car that gets nowhere is stuck: nose to a wall it cannot turn away from (the car turns only
// as it rolls), or face to face with a traffic car that waits for it as it waits for the car. A
// driver would back out and think again, and so does the autopilot: after a few seconds without
// progress (a long while in a queue behind cars driving its way, which part by themselves) it
// reverses a few metres, swinging its nose toward where it wants to go, then plans its route
// afresh from where it stands.
class Autopilot : public Component {
public:
    RoadGrid grid;
    SceneNode* controls = nullptr;  // the driving controls: while they are hidden, the car stands
    bool on = false;
    float cruise = 11;  // m/s

    void Awake() override;
    void FixedUpdate() override;
    void OnDisable() override;

    // The zone it drives to (null before its first plan, or once the zone went), and the length of
    // the route it planned there, in metres from where the car stood when it planned it.
    SceneNode* target() const { return target_.get(); }
    float plannedMetres() const;

private:
    SceneNode* FindTarget() const;
    void Plan(SceneNode& target);
    // Whether the car has stood for `patience` seconds of game time short of its target; counts
    // the time while it gets nowhere and starts the backing out when it has run out.
    bool Stuck(Vec3 here, float steer, double patience);
    // The commands of the backing out while it lasts; false once it is over (the route planned
    // again). `trafficBehind` says a traffic car stands close behind, which ends it.
    bool BackOut(Vec3 here, bool trafficBehind, SceneNode& target, VehicleController::Commands& c);
    void ForgetProgress(Vec3 here);
    std::vector<Vec3> StreetRoute(Vec3 from, Vec3 heading, Vec3 to, Vec3 toHeading) const;
    Vec3 AimAlong(Vec3 here, float distance) const;

    VehicleController* controller_ = nullptr;
    // Weak, so that a new zone made where a destroyed one was in memory (the next passenger's,
    // right after a drop-off) is not taken for the target already planned for.
    WeakRef<SceneNode> target_;
    std::vector<Vec3> path_;
    Vec3 startPoint_;  // where the car stood when the path was planned
    std::size_t next_ = 0;
    // Getting unstuck: where the car last made progress and the seconds of game time since,
    // then the backing out (seconds left of it, where it began, its steering) and how many were
    // tried round the same spot, so that each tries the other lock.
    Vec3 progressAt_;
    double sinceProgress_ = 0;
    double backOutLeft_ = 0;
    Vec3 backOutFrom_;
    float backOutSteer_ = 0;
    int backOuts_ = 0;
};
