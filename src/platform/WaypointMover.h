#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/Component.h"
#include "platform/Quat.h"
#include "platform/Vec3.h"
#include "platform/WeakRef.h"
#include "platform/detail/LastResult.h"
#include "platform/detail/MoverGrid.h"

class Rigidbody;
class SceneNode;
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
    // The same, starting from the stretch (index of its first point) found for a distance near
    // this one, which `stretch` then holds: a car that keeps it never searches its route.
    Vec3 PointAt(float distance, std::size_t& stretch) const;
    Vec3 DirectionAt(float distance, std::size_t stretch) const;
    // Builds the distances; junctions are squares (centre, half size) the route may pass through.
    void Finish(const std::vector<std::pair<Vec3, float>>& junctions);
};

// The road network's routes and its junctions, which one mover at a time may cross. A mover
// enters only when the road beyond the junction has room, so that no junction is ever blocked.
//
// Obstacles are what stands or drives in the streets without being a mover (a player's car):
// movers keep their distance from one on their way as from a car ahead, whichever way it faces,
// enter no junction while one stands on their way through it or in the room beyond it, and give
// way to one that drives into the junction.
class WaypointSystem : public Component {
public:
    std::vector<WaypointRoute> routes;
    std::vector<std::pair<Vec3, float>> junctions;  // centre, half size

    const std::vector<WaypointMover*>& movers() const { return movers_; }
    // A node whose footprint is a box of these half extents (x across its heading, z along it,
    // metres), centred on it. It counts only while it is active in the hierarchy.
    void AddObstacle(SceneNode& node, Vec3 halfExtents);
    // Metres along `route` from the distance `from` to the first obstacle that a car of
    // `halfWidth` driving on it would meet, looking `reach` metres ahead; infinity when none.
    float ObstacleAhead(const WaypointRoute& route, float from, float reach, float halfWidth) const;
    // The same, walking to `from` from a stretch of the route found near it (as PointAt takes it).
    float ObstacleAhead(const WaypointRoute& route, float from, float reach, float halfWidth, std::size_t stretch) const;
    // Whether an obstacle on the move is in the junction or about to drive into it, other than
    // one that follows `mover` in its lane (that one crosses after it, not across its way).
    bool ObstacleCrossing(int junction, const WaypointMover& mover) const;

private:
    friend class WaypointMover;
    struct Obstacle {
        WeakRef<SceneNode> node;
        Vec3 half;
        // Its pose on the ground as last read, and the node's pose stamp then: every mover looks
        // at it every step, and it is read again only once it moved.
        bool read = false;
        std::uint64_t stamp = 0;
        Vec3 centre{}, forward{}, right{};
    };
    static const Obstacle& Read(Obstacle& o, const SceneNode& node);
    bool TryReserve(int junction, WaypointMover& mover, Vec3 exitPoint);
    void Release(int junction, const WaypointMover& mover);
    void Track(WaypointMover& mover);
    void Untrack(WaypointMover& mover);

    std::vector<WaypointMover*> movers_;
    detail::MoverGrid grid_;  // movers_ by where they stand
    std::map<int, const WaypointMover*> holders_;
    mutable std::vector<Obstacle> obstacles_;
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
    float width = 2.0f;   // of the car, metres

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
    std::size_t stretch_ = 0;       // of its route, at `distance` as Place last put it
    Vec3 position_;                 // where Place last put the car
    Vec3 heading_{0, 0, 1};        // its direction of travel there
    // The rotation for a direction of travel (x and z), the same along a straight road.
    detail::LastResult<std::array<float, 2>, Quat> rotationOf_;
    int holding_ = -1;   // the junction this mover has reserved
    bool tracked_ = false;  // held in its system's grid, at position_
    std::size_t cell_ = 0;  // the grid's cell that holds it
    double waitingSince_ = -1;
};
