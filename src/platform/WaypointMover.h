#pragma once

#include <map>
#include <vector>

#include "platform/Component.h"
#include "platform/Vec3.h"

class Rigidbody;
class WaypointMover;

// A closed loop of points on the ground that cars follow, with the stretches where it crosses a
// junction (where movers take turns).
struct WaypointRoute {
    struct Crossing {
        float begin, end;  // distances along the route
        int junction;
    };
    std::vector<Vec3> points;
    std::vector<float> distances;  // of each point from the first; the last entry is the length
    std::vector<Crossing> crossings;

    float length() const { return distances.empty() ? 0 : distances.back(); }
    // The point at a distance along the loop, and the direction of travel there.
    Vec3 PointAt(float distance) const;
    Vec3 DirectionAt(float distance) const;
    // Builds the distances; junctions are squares (centre, half size) the route may pass through.
    void Finish(const std::vector<std::pair<Vec3, float>>& junctions);
};

// The road network's routes and its junctions, which one mover at a time may cross. A mover
// enters only when the road beyond the junction has room, so that no junction is ever blocked.
class WaypointSystem : public Component {
public:
    std::vector<WaypointRoute> routes;
    std::vector<std::pair<Vec3, float>> junctions;  // centre, half size

    const std::vector<WaypointMover*>& movers() const { return movers_; }

private:
    friend class WaypointMover;
    bool TryReserve(int junction, WaypointMover& mover, Vec3 exitPoint);
    void Release(int junction, const WaypointMover& mover);

    std::vector<WaypointMover*> movers_;
    std::map<int, const WaypointMover*> holders_;
};

// Moves its car along a route of a WaypointSystem at up to maxSpeed, keeping its distance from
// the car ahead. Pause stops it where it is (for `delay` seconds, or until Resume when 0);
// switching the mover off (SetEnabled) also stops it, and switching it on does not undo a pause.
class WaypointMover : public Component {
public:
    WaypointSystem* system = nullptr;
    int route = 0;
    float distance = 0;   // metres along the route
    float maxSpeed = 10;  // m/s
    float length = 4.5f;  // of the car, metres

    void Pause(float delay);
    void Resume();
    bool paused() const { return paused_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }
    float speed() const { return speed_; }
    Vec3 heading() const { return heading_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    friend class WaypointSystem;
    float TargetSpeed();
    void Place(float advance, bool teleport);

    Rigidbody* body_ = nullptr;
    bool paused_ = false;
    double resumeAt_ = -1;  // game time of a timed pause's end
    bool enabled_ = true;
    float speed_ = 0;
    Vec3 position_;                 // where Place last put the car
    Vec3 heading_{0, 0, 1};        // its direction of travel there
    int holding_ = -1;   // the junction this mover has reserved
    double waitingSince_ = -1;
};
