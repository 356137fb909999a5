#include "EngineFixture.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace {

// Counts the physics events its node hears, by the other collider's node name.
struct Ears : Component {
    std::vector<std::string> heard;
    void OnTriggerEnter(Collider& c) override { heard.push_back("enter " + c.node().name()); }
    void OnTriggerStay(Collider& c) override { heard.push_back("stay " + c.node().name()); }
    void OnTriggerExit(Collider& c) override { heard.push_back("exit " + c.node().name()); }
    void OnCollisionEnter(Collision& c) override { heard.push_back("hit " + c.collider.node().tag()); }
    void OnCollisionStay(Collision& c) override { heard.push_back("press " + c.collider.node().tag()); }
    void OnCollisionExit(Collision& c) override { heard.push_back("part " + c.collider.node().tag()); }
    int Count(const std::string& what) const { return static_cast<int>(std::count(heard.begin(), heard.end(), what)); }
};

class PhysicsTest : public EngineTest {
protected:
    void SetUp() override {
        Load("physics", [this](Scene& s) {
            SceneNode& carNode = s.root().AddChild("car");
            carNode.SetTag("Player");
            car = &carNode.AddComponent<Rigidbody>();
            Collider::AddBox(carNode, {2, 1, 4});                 // the body
            Collider::AddBox(carNode, {3, 1, 5}, true);           // a larger trigger around it
            ears = &carNode.AddComponent<Ears>();

            SceneNode& zoneNode = s.root().AddChild("zone");
            zoneNode.SetTag("Customer");
            zoneNode.SetPosition({0, 0, 20});
            Collider::AddBox(zoneNode, {6, 1, 6}, true);
            zoneEars = &zoneNode.AddComponent<Ears>();

            SceneNode& wall = s.root().AddChild("wall");
            wall.SetTag("Wall");
            wall.SetPosition({30, 0, 0});
            Collider::AddBox(wall, {2, 1, 40});
        });
    }
    Rigidbody* car = nullptr;
    Ears* ears = nullptr;
    Ears* zoneEars = nullptr;
};

TEST_F(PhysicsTest, TriggerReportsEnterStayEachStepAndExitOncePerOtherCollider) {
    car->SetVelocity({0, 0, 10});
    Frames(180, 0.02);  // through the zone at 10 m/s
    EXPECT_EQ(ears->Count("enter zone"), 1);  // the body and the trigger both overlap: heard once
    EXPECT_EQ(ears->Count("exit zone"), 1);
    // The trigger (5 m long) overlaps the 6 m zone over 11 m: at 10 m/s, 55 steps of 0.02 s.
    EXPECT_NEAR(ears->Count("stay zone"), 55, 2);
    EXPECT_EQ(zoneEars->Count("enter car"), 2);  // the zone hears each of the car's colliders
}

TEST_F(PhysicsTest, SwitchingOffOrDestroyingASideEndsTheOverlapAtOnce) {
    car->node().SetPosition({0, 0, 20});
    Frames(2, 0.02);
    EXPECT_EQ(ears->Count("enter zone"), 1);
    engine.Find("zone")->SetActive(false);
    EXPECT_EQ(ears->Count("exit zone"), 1);
    Frames(2, 0.02);
    EXPECT_EQ(ears->Count("exit zone"), 1);

    engine.Find("zone")->SetActive(true);
    Frames(2, 0.02);
    EXPECT_EQ(ears->Count("enter zone"), 2);
    engine.Find("zone")->GetComponent<Collider>()->SetEnabled(false);  // the node stays active
    EXPECT_EQ(ears->Count("exit zone"), 2);
    Frames(2, 0.02);
    EXPECT_EQ(ears->Count("enter zone"), 2);
    engine.Find("zone")->GetComponent<Collider>()->SetEnabled(true);
    Frames(2, 0.02);
    EXPECT_EQ(ears->Count("enter zone"), 3);

    engine.DestroyImmediate(*engine.Find("zone"));
    EXPECT_EQ(ears->Count("exit zone"), 3);
}

TEST_F(PhysicsTest, SolidBodiesCollideAndReportTheContact) {
    car->node().SetPosition({20, 0, 0});
    for (int i = 0; i < 100; ++i) {
        car->AddForce({40000, 0, 0});  // pressing against the wall
        engine.Frame(0.02);
    }
    EXPECT_EQ(ears->Count("hit Wall"), 1);
    EXPECT_GT(ears->Count("press Wall"), 10);
    EXPECT_LT(car->node().position().x, 29.0f);  // held back by the wall
    car->SetVelocity({-10, 0, 0});
    Frames(20, 0.02);
    EXPECT_EQ(ears->Count("part Wall"), 1);
}

TEST_F(PhysicsTest, HeavyDragHoldsABodyAndKinematicStopsIt) {
    car->SetVelocity({0, 0, 20});
    car->SetDrag(1000);
    Frames(3, 0.02);
    EXPECT_LT(car->velocity().Length(), 0.1f);
    car->SetDrag(0);
    car->SetVelocity({0, 0, 20});
    car->SetKinematic(true);
    Vec3 at = car->node().position();
    car->AddForce({0, 0, 1e6f});
    Frames(10, 0.02);
    EXPECT_EQ(car->velocity().Length(), 0.0f);
    EXPECT_EQ(car->node().position(), at);
    car->SetKinematic(false);
    car->SetVelocity({0, 0, 5});
    Frames(10, 0.02);
    EXPECT_GT(car->node().position().z, at.z + 0.5f);
}

TEST_F(PhysicsTest, SettingANodesPoseTeleportsItsBody) {
    car->SetVelocity({0, 0, 5});
    Frames(5, 0.02);
    car->node().SetPositionAndRotation({-40, 0, -40}, Quat::Euler({0, 90, 0}));
    Frames(1, 0.02);
    EXPECT_NEAR(car->node().position().x, -40.0f, 0.2f);
    EXPECT_NEAR(car->node().position().z, -40.0f + 0.1f, 0.05f);  // still moving at 5 m/s
    EXPECT_NEAR(car->node().eulerAngles().y, 90.0f, 0.01f);
    car->SetVelocity({});
    car->SetAngularVelocity(90);  // a quarter turn a second, toward +x
    Frames(50, 0.02);
    EXPECT_NEAR(car->node().eulerAngles().y, 180.0f, 3.0f);  // angular drag takes a little
}

}  // namespace
