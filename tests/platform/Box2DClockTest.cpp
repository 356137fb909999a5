#include <box2d/box2d.h>

#include "EngineFixture.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace {

// The platform switches Box2D's profiling clock off (src/platform/physics/Box2DTimer.cpp), for a
// third of the game-play frame. It does so only while libbox2d's calls reach the platform's
// definitions: a library that binds them locally, or a program that loads libbox2d before the
// platform, would quietly bring the clock back. With the clock on, every one of these steps
// (sixty boxes pressed together by a kinematic pusher, tens of microseconds each) reads a time
// above a microsecond.
class Box2DClockTest : public EngineTest {};

TEST_F(Box2DClockTest, TheWorldStepReadsNoClock) {
    Load("heap", [](Scene& scene) {
        for (int i = 0; i < 60; ++i) {
            SceneNode& box = scene.root().AddChild("box");
            box.SetPosition({static_cast<float>(i % 6) * 1.5f, 0, static_cast<float>(i / 6) * 1.5f});
            box.AddComponent<Rigidbody>();
            Collider::AddBox(box, {2, 1, 2});
        }
        SceneNode& pusher = scene.root().AddChild("pusher");
        pusher.SetPosition({-5, 0, 7});
        pusher.AddComponent<Rigidbody>().SetKinematic(true);
        Collider::AddBox(pusher, {2, 1, 20});
    });
    Rigidbody* pusher = engine.Find("pusher")->GetComponent<Rigidbody>();
    for (int step = 0; step < 20; ++step) {
        pusher->SetVelocity({5, 0, 0});
        engine.Frame(0.02);
        const b2Profile& profile = engine.physics().world().GetProfile();
        float figures[] = {profile.step, profile.collide, profile.solve, profile.solveInit, profile.solveVelocity,
                           profile.solvePosition, profile.broadphase, profile.solveTOI};
        for (float ms : figures) ASSERT_EQ(ms, 0.0f) << "step " << step << ": Box2D timed its step on the wall clock";
    }
    EXPECT_GT(engine.physics().world().GetContactCount(), 0);  // the boxes did press on each other
}

}  // namespace
