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

}  // namespace
