#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/VehicleController.h"
#include "platform/WaypointMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "world/AiCarStopScript.h"
#include "world/Autopilot.h"
#include "world/ZoneModel.h"

namespace {

constexpr float kLane = 5.28f;     // the city's outer lane, metres from a street's centre line
constexpr float kRoadHalf = 12;    // half the city's road: beyond it stand the blocks
constexpr float kStreets[] = {-144, -48, 48, 144};

// Streets of the city's measures on open ground, the player's taxi on the autopilot, one
// passenger's zone to drive to, and traffic where a test puts it. One physics step a frame.
class AutopilotTest : public ::testing::Test {
protected:
    AutopilotTest() : engine([] {
        EngineOptions o;
        o.echoLog = false;
        return o;
    }()) {
        engine.scenes().Register("streets", [this](Scene& s) {
            SceneNode& car = s.root().AddChild("taxi");
            car.SetTag("Player");
            body = &car.AddComponent<Rigidbody>();
            body->mass = 1300;
            Collider::AddBox(car, {2, 1.5f, 4.4f});
            Collider::AddBox(car, {3, 1.5f, 5.6f}, true);
            car.AddComponent<VehicleController>().tuning = {.topSpeed = 18, .acceleration = 5.5f, .braking = 14, .reverseSpeed = 6,
                                                            .grip = 7.0f, .handbrakeGrip = 1.2f, .turnRadius = 5.2f};
            pilot = &car.AddComponent<Autopilot>();
            pilot->grid.xs.assign(std::begin(kStreets), std::end(kStreets));
            pilot->grid.zs.assign(std::begin(kStreets), std::end(kStreets));
            pilot->grid.lane = kLane;
            system = &s.root().AddChild("waypointSystem").AddComponent<WaypointSystem>();
        });
        engine.LoadScene("streets");
    }

    // A passenger's zone with its parking pose, heading along the street at yaw degrees.
    SceneNode& AddZone(Vec3 pose, float yaw) {
        SceneNode& zone = engine.activeScene()->root().AddChild("pickupZone");
        zone.SetTag("Customer");
        zone.SetPositionAndRotation(pose, Quat::Euler({0, yaw, 0}));
        Collider::AddBox(zone, {4, 1, 8}, true);
        AddPart(zone, ZonePart::ParkingPose, "parkingPose");
        return zone;
    }

    // A traffic car on a straight route through `from` along `direction`, standing at `from`.
    WaypointMover& AddTrafficCar(Vec3 from, Vec3 direction) {
        WaypointRoute route;
        Vec3 side{direction.z, 0, -direction.x};
        route.points = {from - direction * 100, from + direction * 100, from + direction * 100 + side * 10,
                        from - direction * 100 + side * 10};
        system->routes.push_back(route);
        system->routes.back().Finish({});
        SceneNode& node = engine.activeScene()->root().AddChild("trafficCar." + std::to_string(system->routes.size()));
        node.SetTag("Traffic");
        node.AddComponent<Rigidbody>().SetKinematic(true);
        Collider::AddBox(node, {2, 1.5f, 4.4f});
        WaypointMover& mover = node.AddComponent<WaypointMover>();
        mover.system = system;
        mover.route = static_cast<int>(system->routes.size()) - 1;
        mover.distance = 100;
        node.AddComponent<AiCarStopScript>();
        node.SetActive(false);  // on again, so that the mover takes its place with its fields set
        node.SetActive(true);
        return mover;
    }

    void PlaceTaxi(Vec3 at, float yaw) {
        body->node().SetPositionAndRotation(at, Quat::Euler({0, yaw, 0}));
        body->SetVelocity({});
    }
    Vec3 Taxi() const { return body->node().position(); }
    // How far the taxi stands from the nearest street's centre line.
    float OffStreet() const {
        auto nearest = [](float v) {
            float best = 1e9f;
            for (float s : kStreets) best = std::min(best, std::abs(v - s));
            return best;
        };
        return std::min(nearest(Taxi().x), nearest(Taxi().z));
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(0.02);
    }

    Engine engine;
    Rigidbody* body = nullptr;
    Autopilot* pilot = nullptr;
    WaypointSystem* system = nullptr;
};

// Planned on a straight road a little before a junction, a few degrees either side of straight
// ahead or off the middle of its lane, as a taxi is when a nearer passenger turns up while it
// drives: it turns at the junction and keeps to the streets all the way round, instead of taking
// the point after the turn for one it has passed and heading across the block for the next.
// Each case's zone is made as the last one is destroyed, as passengers come one after another,
// and is planned for afresh even where it takes the old one's place in memory.
TEST_F(AutopilotTest, TurnsAtTheJunctionAheadAndKeepsToTheStreets) {
    struct Case {
        float offset;  // metres to the right of the lane's middle
        float yaw;     // degrees off straight along the street
    };
    const Case cases[] = {{0.9f, -2.3f}, {0.9f, 0}, {0, -4}, {0, 3}, {-0.9f, -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("offset " + std::to_string(c.offset) + " m, yaw " + std::to_string(c.yaw) + " degrees");
        // Up the street at x = 48, right at the junction at z = -48, left up the street at
        // x = 144 and left again into the street at z = 48, where the taxi parks heading west.
        PlaceTaxi({48 + kLane + c.offset, 0, -69.3f}, c.yaw);
        SceneNode& zone = AddZone({90.4f, 0, 48 + kLane}, -90);
        pilot->on = true;
        float worst = 0;
        int steps = 0;
        while (steps < 50 * 60 && Vec3::Distance(Taxi(), zone.position()) > 1.5f) {
            Steps(1);
            ++steps;
            worst = std::max(worst, OffStreet());
        }
        EXPECT_LT(worst, kRoadHalf);
        EXPECT_LT(Vec3::Distance(Taxi(), zone.position()), 1.5f);  // by a minute, for a trip of 270 m
        EXPECT_GT(steps, 50 * 20);  // and no sooner than at its cruising speed, along the streets
        pilot->on = false;
        engine.DestroyImmediate(zone);
        Steps(1);
    }
}

// A traffic car stands while pressed against the player's car; the taxi that stopped for it at
// its nose, or parked while one drove through it, makes room so that both drive on. A car that
// stands at the gap the taxi keeps is waited for, not backed away from.
TEST_F(AutopilotTest, BacksAwayFromTrafficPressedAgainstItsNoseAndDrivesOn) {
    struct Case {
        const char* what;
        float ahead;      // metres from the taxi's centre to the car's, along the taxi
        Vec3 direction;   // the car's heading
        bool held;        // paused, as one waiting at a junction
        bool backsAway;
    };
    const Case cases[] = {
        {"one ahead in the lane, touching", 4.38f, {0, 0, 1}, false, true},
        {"one crossing in front, touching", 3.18f, {1, 0, 0}, false, true},
        {"one standing at the gap kept", 6.6f, {0, 0, 1}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vec3 start{48 + kLane, 0, -100};
        PlaceTaxi(start, 0);
        WaypointMover& car = AddTrafficCar(start + Vec3{0, 0, c.ahead}, c.direction);
        if (c.held) car.Pause(0);
        SceneNode& zone = AddZone({48 + kLane, 0, -20}, 0);
        pilot->on = true;
        Steps(2);
        EXPECT_EQ(car.enabled(), !c.backsAway);  // pressed against the taxi, or standing clear of it
        Steps(50 * 3);
        if (c.backsAway) {
            EXPECT_TRUE(car.enabled());  // they parted and it drives on
            EXPECT_GT(Vec3::Distance(car.node().position(), start), c.ahead + 5);
            Steps(50 * 15);
            EXPECT_LT(Vec3::Distance(Taxi(), zone.position()), 1.5f);
        } else {
            EXPECT_LT(Vec3::Distance(Taxi(), start), 0.3f);  // it waits where it stopped
        }
        pilot->on = false;
        engine.DestroyImmediate(zone);
        engine.DestroyImmediate(car.node());
        Steps(1);
    }
}

// The traps the demo's taxi was found standing in for good, in the city's own measures: nose to
// a building's wall after a brush with traffic had thrown it onto the pavement (the car turns
// only as it rolls, so it pressed on at full lock and went nowhere), and face to face with a
// traffic car in the wrong lane (traffic keeps its distance from the taxi whichever way it faces,
// and the taxi waited behind it as behind any car ahead). Both back out and drive on to the
// passenger by a minute. A queue is no trap: behind a car held for a traffic touch's 15 s the
// taxi waits, never backing, and drives on when the car does.
TEST_F(AutopilotTest, BacksOutOfATrapAndDrivesOnToItsPassenger) {
    enum class Traffic { None, Oncoming, HeldAhead };
    struct Case {
        const char* what;
        Vec3 taxi;
        float yaw;
        bool building;  // the block between the streets x = -48, 48 and z = -48, 48 built up
        Traffic traffic;
        bool backsOut;
    };
    const Case cases[] = {
        // On the pavement of the street z = -48, its nose against the block's wall at z = -36,
        // a passenger east along that street: the way on is to its right.
        {"nose to a wall", {10, 0, -38.4f}, 30, true, Traffic::None, true},
        // Up the street x = 48 in the southbound lane, a southbound car 7.5 m ahead.
        {"face to face with traffic", {48 - kLane, 0, -100}, 0, false, Traffic::Oncoming, true},
        // Up the same street in its own lane, a northbound car standing 6.6 m ahead.
        {"queued behind a held car", {48 + kLane, 0, -100}, 0, false, Traffic::HeldAhead, false},
    };
    system->AddObstacle(body->node(), {1, 0.75f, 2.2f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene& scene = *engine.activeScene();
        SceneNode* building = nullptr;
        if (c.building) {
            building = &scene.root().AddChild("building");
            Collider::AddBox(*building, {72, 10, 72});
        }
        WaypointMover* car = nullptr;
        if (c.traffic == Traffic::Oncoming) car = &AddTrafficCar(c.taxi + Vec3{0, 0, 7.5f}, {0, 0, -1});
        if (c.traffic == Traffic::HeldAhead) {
            car = &AddTrafficCar(c.taxi + Vec3{0, 0, 6.6f}, {0, 0, 1});
            car->Pause(0);
        }
        PlaceTaxi(c.taxi, c.yaw);
        Vec3 heading = body->node().forward();
        SceneNode& zone = c.building ? AddZone({100, 0, -48 - kLane}, 90) : AddZone({48 + kLane, 0, -20}, 0);
        pilot->on = true;
        int steps = 0;
        float backed = 0;  // the farthest the taxi went back from where it stood, metres
        while (steps < 50 * 60 && Vec3::Distance(Taxi(), zone.position()) > 1.5f) {
            Steps(1);
            ++steps;
            if (c.traffic == Traffic::HeldAhead && steps == 50 * 15) car->Resume();
            Vec3 moved = Taxi() - c.taxi;
            backed = std::max(backed, -(moved.x * heading.x + moved.z * heading.z));
        }
        EXPECT_LT(Vec3::Distance(Taxi(), zone.position()), 1.5f);
        EXPECT_EQ(backed > 1, c.backsOut) << "backed " << backed << " m";
        if (car) {
            EXPECT_GT(Vec3::Distance(car->node().position(), c.taxi), 20);  // and the car drove on too
        }
        pilot->on = false;
        engine.DestroyImmediate(zone);
        if (building) engine.DestroyImmediate(*building);
        if (car) engine.DestroyImmediate(car->node());
        Steps(1);
    }
}

// A passenger on board can be sent to another place while the taxi drives (a second pick-up
// ended as it drove, and its message named a new place): the taxi drives there, instead of
// circling for ever round the place its route was planned to.
TEST_F(AutopilotTest, DrivesToItsTargetWhereItMovedTo) {
    PlaceTaxi({48 + kLane, 0, -100}, 0);
    SceneNode& zone = AddZone({48 + kLane, 0, -20}, 0);
    pilot->on = true;
    Steps(50 * 3);
    zone.SetPositionAndRotation({-48 - kLane, 0, 20}, Quat::Euler({0, 180, 0}));
    int steps = 0;
    while (steps < 50 * 60 && Vec3::Distance(Taxi(), zone.position()) > 1.5f) {
        Steps(1);
        ++steps;
    }
    EXPECT_LT(Vec3::Distance(Taxi(), zone.position()), 1.5f);
}

}  // namespace
