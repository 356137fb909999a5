// The game's small components on cars and props: the contact stop, the follow camera, doors
// and tilting pedals.
#include "platform/DrivingFixture.h"
#include "world/AiCarStopScript.h"
#include "world/CameraFollowPlayer.h"
#include "world/DoorOpenClose.h"
#include "world/Roratebtn.h"

namespace {

// Handed to AddTrafficCar to put the contact stop on the car it makes.
void WithContactStop(SceneNode& car) { car.AddComponent<AiCarStopScript>(); }

TEST_F(DrivingTest, TrafficCarStandsWhilePressedByThePlayerAndDrivesOnWhenReleased) {
    WaypointMover& mover = AddTrafficCar("traffic.0", 20, WithContactStop);
    Seconds(0.1);
    Vec3 at = mover.node().position();
    // The player stands across the lane just ahead, holding its place.
    body->SetDrag(1000);
    body->node().SetPositionAndRotation(at + Vec3{0, 0, 4.0f}, Quat::Euler({0, 90, 0}));
    Seconds(1.5);
    // The contact stop works by switching the mover off, so its distance along the route stays put
    // while the two cars touch.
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
    // One frame covers a tenth of the way from the origin to x = 10. The yaw is the target's own,
    // taken whole: aiming along +x at the target would give 90.
    EXPECT_NEAR(camera.position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(camera.eulerAngles().y, 45.0f, 1e-3f);
    // Standing exactly on the target there is no way left to cover, and the camera must then
    // ignore the target's new yaw of 120.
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
    // The door has opened by its first frame without a call. Under a cab turned by 30 a world yaw
    // of 90 is a local 60; a local 90 would read 120 here.
    EXPECT_NEAR(door.eulerAngles().y, 90.0f, 1e-3f);
    Quat open = door.localRotation();
    door.GetComponent<DoorOpenClose>()->CloseTheDoor();
    EXPECT_EQ(door.localRotation(), open);

    SceneNode& pedal = engine.activeScene()->root().AddChild("btn.Brake");
    Roratebtn& tilt = pedal.AddComponent<Roratebtn>();
    tilt.RotateTo45();
    Seconds(2);
    EXPECT_NEAR(pedal.localEulerAngles().x, 45.0f, 0.1f);
    tilt.RotateTo0();
    tilt.RotateTo45();  // the newer tween replaces the running one
    // The count is the engine's, so 1 means RotateTo0's tween is gone and cannot pull the pedal
    // back later.
    EXPECT_EQ(engine.tweens().running(), 1u);
    Seconds(2.1);
    EXPECT_NEAR(pedal.localEulerAngles().x, 45.0f, 0.1f);
}

}  // namespace
