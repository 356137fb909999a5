/*
 * Runs the player's car, route-following traffic and a few small components in a real engine, and
 * checks speeds, places and angles after simulated time. The fixture builds the scene and keeps
 * pointers into it; a test then presses keys, sets autopilot commands or places bodies by hand,
 * and steps the engine in frames of 0.02 s, between which nothing moves. Traffic shares one route,
 * well to the side of where the driving tests run, so it meets the player only when a test puts
 * the car there. GoogleTest makes a new fixture for each test, so held keys, drag and pauses do
 * not carry over.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/VehicleController.h"
#include "platform/WaypointMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "world/AiCarStopScript.h"
#include "world/CameraFollowPlayer.h"
#include "world/DoorOpenClose.h"
#include "world/Roratebtn.h"

namespace {

// A flat fixture world: the player's car, a straight route with traffic, open ground.
class DrivingTest : public ::testing::Test {
protected:
    DrivingTest() : engine([] {
        EngineOptions o;
        o.echoLog = false;
        return o;
    }()) {
        // Runs during LoadScene and fills the pointers declared below. Loading has to stay in the
        // constructor's body: by then their nullptr defaults are set, whereas a load from the
        // engine's initialiser would have its results overwritten by them.
        engine.scenes().Register("flat", [this](Scene& s) {
            SceneNode& car = s.root().AddChild("car");
            car.SetTag("Player");
            body = &car.AddComponent<Rigidbody>();
            body->mass = 1200;
            Collider::AddBox(car, {2, 1.5f, 4.4f});
            Collider::AddBox(car, {3, 1.5f, 5.6f}, true);
            controller = &car.AddComponent<VehicleController>();

            system = &s.root().AddChild("waypointSystem").AddComponent<WaypointSystem>();
            WaypointRoute loop;
            // The first leg is 400 m along +z, and traffic stays on it for the few seconds a test
            // lasts, so distance 20 is z = -180 and a gap between cars is the difference of their
            // distances.
            loop.points = {{100, 0, -200}, {100, 0, 200}, {110, 0, 200}, {110, 0, -200}};
            // This stores a copy, so Finish must be called on the route inside the system, not on
            // loop.
            system->routes.push_back(loop);
            system->routes.back().Finish({});
        });
        engine.LoadScene("flat");
    }

    WaypointMover& AddTrafficCar(const std::string& name, float distance) {
        SceneNode& node = engine.activeScene()->root().AddChild(name);
        node.SetTag("Traffic");
        node.AddComponent<Rigidbody>().SetKinematic(true);
        Collider::AddBox(node, {2, 1.5f, 4.4f});
        WaypointMover& mover = node.AddComponent<WaypointMover>();
        mover.system = system;
        mover.distance = distance;
        node.AddComponent<AiCarStopScript>();
        // Re-enable so the mover takes its place on the route with its fields set.
        node.SetActive(false);
        node.SetActive(true);
        return mover;
    }

    // Adding a half rounds to the nearest whole frame, so 1.4 s is 70 frames even if the product
    // falls a hair short. Less than 0.01 s runs no frame.
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 50 + 0.5); ++i) engine.Frame(0.02);
    }

    Engine engine;
    Rigidbody* body = nullptr;
    VehicleController* controller = nullptr;
    WaypointSystem* system = nullptr;
};

TEST_F(DrivingTest, CarReachesItsTopSpeedStopsUnderTheBrakeAndReverses) {
    engine.input().SetKey("Up", true);
    Seconds(12);
    EXPECT_NEAR(controller->speed(), controller->tuning.topSpeed, 1.0f);
    EXPECT_LT(controller->speed(), controller->tuning.topSpeed + 0.01f);
    // A key stays down from frame to frame until it is set to false, so Up must be let go before
    // the brake is tried alone.
    engine.input().SetKey("Up", false);
    engine.input().SetKey("Down", true);
    Seconds(1.4);
    EXPECT_LT(controller->speed(), 0.5f);  // 18 m/s gone in about 1.3 s
    // Stopping takes about 1.3 of the 1.4 s, which leaves a moment for reversing to begin, hence
    // the room below zero.
    EXPECT_GT(controller->speed(), -1.5f);
    Seconds(3);
    EXPECT_LT(controller->speed(), -3.0f);  // then it reverses
}

TEST_F(DrivingTest, SteeringTurnsTheCarAndTurnsWiderAtSpeed) {
    auto headingChangeAt = [&](float speed) {
        body->node().SetPositionAndRotation({0, 0, 0}, Quat::Identity());
        body->SetVelocity({0, 0, speed});
        // The throttle is the share of top speed wanted, 5 / 18 or about 0.28 for the slow run, to
        // keep the car near its starting speed while it turns.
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
    // At a fixed radius the turn rate would grow 18 / 5 = 3.6 times. Allowing 0.6 of that, 2.16
    // times, passes only if the radius grew by about two thirds or more.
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
    // The drag goes back to a small value first, so that what holds the car in the second half is
    // the kinematic body alone. W is still down throughout.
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
    // Zero means no time limit: this pause lasts until Resume, unlike the one-second pause further
    // down.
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
    // From a standstill at 3.5 m/s², two seconds cover 7 m, so 5 leaves some slack.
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
    // Distances are taken at the cars' centres, so the gap holds half of each car, one length in
    // all, besides the space between bumpers.
    EXPECT_NEAR(gap, ahead.length + 2.5f, 0.4f);  // 2.5 m between the standing cars
    EXPECT_EQ(behind.speed(), 0.0f);
}

TEST_F(DrivingTest, TrafficCarStandsWhilePressedByThePlayerAndDrivesOnWhenReleased) {
    WaypointMover& mover = AddTrafficCar("traffic.0", 20);
    Seconds(0.1);
    Vec3 at = mover.node().position();
    // The player stands across the lane just ahead, holding its place.
    body->SetDrag(1000);
    // Turned sideways, the player's box reaches 1 m toward the traffic car, whose nose is 2.2 m
    // from its centre. At 4 m apart they start 0.8 m clear, and the mover has to drive into
    // contact by itself.
    body->node().SetPositionAndRotation(at + Vec3{0, 0, 4.0f}, Quat::Euler({0, 90, 0}));
    Seconds(1.5);
    EXPECT_FALSE(mover.enabled());
    float stoodAt = mover.distance;
    Seconds(1);
    EXPECT_NEAR(mover.distance, stoodAt, 0.05f);
    body->SetDrag(0);
    body->node().SetPosition({-50, 0, 0});  // the player drives away
    Seconds(1);
    EXPECT_TRUE(mover.enabled());
    EXPECT_GT(mover.distance, stoodAt + 1);

    // Touched by anything else, it keeps going.
    SceneNode& wall = engine.activeScene()->root().AddChild("wall");
    wall.SetPosition(mover.node().position() + Vec3{0, 0, 8});
    Collider::AddBox(wall, {4, 1, 1});
    Seconds(1);
    EXPECT_TRUE(mover.enabled());
}

TEST_F(DrivingTest, FollowCameraCoversATenthAFrameAndDoesNotTurnWhileOnTheTarget) {
    SceneNode& camera = engine.activeScene()->root().AddChild("camera");
    SceneNode& target = engine.activeScene()->root().AddChild("target");
    target.SetPositionAndRotation({10, 0, 0}, Quat::Euler({0, 45, 0}));
    camera.AddComponent<CameraFollowPlayer>().target = &target;
    engine.Frame(0.02);
    EXPECT_NEAR(camera.position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(camera.eulerAngles().y, 45.0f, 1e-3f);
    camera.SetPositionAndRotation(target.position(), Quat::Identity());
    target.SetRotation(Quat::Euler({0, 120, 0}));
    engine.Frame(0.02);
    EXPECT_EQ(camera.rotation(), Quat::Identity());
}

TEST_F(DrivingTest, DoorOpensToAWorldRotationAndTiltsFollowTheirTweens) {
    SceneNode& parent = engine.activeScene()->root().AddChild("cab");
    parent.SetEulerAngles({0, 30, 0});
    SceneNode& door = parent.AddChild("door");
    door.AddComponent<DoorOpenClose>();
    engine.Frame(0.02);
    EXPECT_NEAR(door.eulerAngles().y, 90.0f, 1e-3f);
    Quat open = door.localRotation();
    // Compared with no frame in between: the call itself must leave the door exactly as it stood
    // open.
    door.GetComponent<DoorOpenClose>()->CloseTheDoor();
    EXPECT_EQ(door.localRotation(), open);

    SceneNode& pedal = engine.activeScene()->root().AddChild("btn.Brake");
    Roratebtn& tilt = pedal.AddComponent<Roratebtn>();
    tilt.RotateTo45();
    Seconds(2);
    EXPECT_NEAR(pedal.localEulerAngles().x, 45.0f, 0.1f);
    tilt.RotateTo0();
    tilt.RotateTo45();  // the newer tween replaces the running one
    EXPECT_EQ(engine.tweens().running(), 1u);
    Seconds(2.1);
    EXPECT_NEAR(pedal.localEulerAngles().x, 45.0f, 0.1f);
}

}  // namespace
