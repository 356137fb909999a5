// The player's car under its controller, and traffic on a waypoint route.
#include "platform/DrivingFixture.h"

namespace {

TEST_F(DrivingTest, CarReachesItsTopSpeedStopsUnderTheBrakeAndReverses) {
    engine.input().SetKey("Up", true);
    Seconds(12);
    EXPECT_NEAR(controller->speed(), controller->tuning.topSpeed, 1.0f);
    EXPECT_LT(controller->speed(), controller->tuning.topSpeed + 0.01f);
    engine.input().SetKey("Up", false);
    engine.input().SetKey("Down", true);
    Seconds(1.4);
    EXPECT_LT(controller->speed(), 0.5f);  // 18 m/s gone in about 1.3 s
    EXPECT_GT(controller->speed(), -1.5f);
    Seconds(3);
    EXPECT_LT(controller->speed(), -3.0f);  // then it reverses
}

TEST_F(DrivingTest, SteeringTurnsTheCarAndTurnsWiderAtSpeed) {
    auto headingChangeAt = [&](float speed) {
        body->node().SetPositionAndRotation({0, 0, 0}, Quat::Identity());
        body->SetVelocity({0, 0, speed});
        controller->autopilot = VehicleController::Commands{speed / controller->tuning.topSpeed, 1, false};
        Seconds(0.02);
        float before = body->node().eulerAngles().y;
        Seconds(0.5);
        float turned = body->node().eulerAngles().y - before;
        return turned;
    };
    float slow = headingChangeAt(5), fast = headingChangeAt(18);
    EXPECT_GT(slow, 5.0f);  // turning right, toward +x
    // Radius grows with speed: the fast car turns more degrees per second, but much less than 18/5 times.
    EXPECT_GT(fast, slow);
    EXPECT_LT(fast, slow * 18 / 5 * 0.6f);
    controller->autopilot.reset();
}

TEST_F(DrivingTest, HeavyDragOrAKinematicBodyHoldsTheCarAgainstTheThrottle) {
    engine.input().SetKey("W", true);
    Seconds(2);
    body->SetDrag(1000);
    Seconds(0.2);
    Vec3 held = body->node().position();
    Seconds(2);
    EXPECT_LT(Vec3::Distance(body->node().position(), held), 0.2f);
    body->SetDrag(0.05f);
    body->SetKinematic(true);
    held = body->node().position();
    Seconds(2);
    EXPECT_EQ(body->node().position(), held);
}

TEST_F(DrivingTest, MoverPausesResumesAndSwitchingItOnDoesNotUndoAPause) {
    WaypointMover& mover = AddTrafficCar("traffic.0", 0);
    Seconds(1);
    EXPECT_NEAR(mover.speed(), 3.5f, 0.1f);  // 3.5 m/s² from a standstill
    EXPECT_NEAR(mover.distance, 1.75f, 0.1f);
    Seconds(2);
    EXPECT_NEAR(mover.speed(), mover.maxSpeed, 1e-4f);  // reached at 2.9 s
    mover.Pause(0);
    mover.SetEnabled(false);
    float at = mover.distance;
    Seconds(2);
    EXPECT_EQ(mover.distance, at);
    mover.SetEnabled(true);  // a contact that ends: still paused
    Seconds(2);
    EXPECT_EQ(mover.distance, at);
    mover.Resume();
    Seconds(2);
    EXPECT_GT(mover.distance, at + 5);
    mover.Pause(1.0f);  // a timed pause ends by itself
    at = mover.distance;
    Seconds(0.9);
    EXPECT_EQ(mover.distance, at);
    Seconds(1);
    EXPECT_GT(mover.distance, at);
}

TEST_F(DrivingTest, TrafficKeepsItsDistanceFromTheCarAhead) {
    WaypointMover& ahead = AddTrafficCar("traffic.ahead", 30);
    WaypointMover& behind = AddTrafficCar("traffic.behind", 10);
    ahead.Pause(0);
    Seconds(8);
    float gap = ahead.distance - behind.distance;
    EXPECT_NEAR(gap, ahead.length + 2.5f, 0.4f);  // 2.5 m between the standing cars
    EXPECT_EQ(behind.speed(), 0.0f);
}

// Whichever way the road runs, the car behind finds the one ahead (traffic looks for it only in
// the strip ahead of it, which lies on a different side of the car for each heading).
TEST_F(DrivingTest, TrafficKeepsItsDistanceWhicheverWayTheRoadRuns) {
    struct Road {
        const char* name;
        Vec3 from, to;  // the first stretch of a long thin loop, which the cars stand on
    };
    const Road roads[] = {
        {"north", {100, 0, -200}, {100, 0, 200}},  {"south", {100, 0, 200}, {100, 0, -200}},
        {"east", {-200, 0, 50}, {200, 0, 50}},     {"west", {200, 0, 50}, {-200, 0, 50}},
        {"north-east", {0, 0, 0}, {150, 0, 150}},  {"south-west", {150, 0, 150}, {0, 0, 0}},
        {"north-west", {150, 0, 0}, {0, 0, 150}},  {"south-east", {0, 0, 150}, {150, 0, 0}},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        engine.LoadScene("flat");
        Vec3 aside{(road.to.z - road.from.z) * 0.02f, 0, (road.from.x - road.to.x) * 0.02f};
        WaypointRoute loop;
        loop.points = {road.from, road.to, road.to + aside, road.from + aside};
        system->routes[0] = loop;
        system->routes[0].Finish({});
        WaypointMover& ahead = AddTrafficCar("traffic.ahead", 30);
        WaypointMover& behind = AddTrafficCar("traffic.behind", 10);
        ahead.Pause(0);
        Seconds(8);
        EXPECT_NEAR(ahead.distance - behind.distance, ahead.length + 2.5f, 0.4f);
        EXPECT_EQ(behind.speed(), 0.0f);
    }
}

}  // namespace
