#include "EngineFixture.h"

#include <functional>
#include <iterator>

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

// Drives a kinematic body to `target` each physics step, standing still while it is there.
struct Shuttle : Component {
    Rigidbody* body = nullptr;
    Vec3 target;
    void FixedUpdate() override { body->MovePosition(target, Quat::Identity()); }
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

// A side switched off between frames ends the overlap at the next frame's physics step; a side
// destroyed is heard at once, while its collider still exists for the event to carry.
TEST_F(PhysicsTest, SwitchingOffOrDestroyingASideEndsTheOverlapAtTheNextFixedPoint) {
    car->node().SetPosition({0, 0, 20});
    Frames(2, 0.02);
    EXPECT_EQ(ears->Count("enter zone"), 1);
    engine.Find("zone")->SetActive(false);
    EXPECT_EQ(ears->Count("exit zone"), 0);
    Frames(1, 0.02);
    EXPECT_EQ(ears->Count("exit zone"), 1);
    Frames(2, 0.02);
    EXPECT_EQ(ears->Count("exit zone"), 1);

    engine.Find("zone")->SetActive(true);
    Frames(2, 0.02);
    EXPECT_EQ(ears->Count("enter zone"), 2);
    engine.Find("zone")->GetComponent<Collider>()->SetEnabled(false);  // the node stays active
    Frames(1, 0.02);
    EXPECT_EQ(ears->Count("exit zone"), 2);
    Frames(2, 0.02);
    EXPECT_EQ(ears->Count("enter zone"), 2);
    engine.Find("zone")->GetComponent<Collider>()->SetEnabled(true);
    Frames(2, 0.02);
    EXPECT_EQ(ears->Count("enter zone"), 3);

    engine.RunAction([&] { engine.Find("zone")->SetActive(false); });  // as a button press does
    EXPECT_EQ(ears->Count("exit zone"), 3);
    engine.Find("zone")->SetActive(true);
    Frames(2, 0.02);
    EXPECT_EQ(ears->Count("enter zone"), 4);

    engine.DestroyImmediate(*engine.Find("zone"));
    EXPECT_EQ(ears->Count("exit zone"), 4);
}

// Writes the physics events its node hears to a shared journal: "<node> enter <other node>".
struct Witness : Component {
    explicit Witness(std::vector<std::string>& journal) : journal_(journal) {}
    void OnTriggerEnter(Collider& c) override { Note("enter", c); }
    void OnTriggerStay(Collider& c) override { Note("stay", c); }
    void OnTriggerExit(Collider& c) override { Note("exit", c); }
    void Note(const std::string& what, Collider& c) { journal_.push_back(node().name() + " " + what + " " + c.node().name()); }
    std::vector<std::string>& journal_;
};

// Once armed, does one thing in its next Update and notes the frame's Update and LateUpdate.
struct Switcher : Component {
    Switcher(std::vector<std::string>& journal, std::function<void()> act) : journal_(journal), act_(std::move(act)) {}
    void Update() override {
        if (!armed) return;
        act_();
        journal_.push_back("update");
    }
    void LateUpdate() override {
        if (armed) journal_.push_back("late update");
        armed = false;
    }
    bool armed = false;
    std::vector<std::string>& journal_;
    std::function<void()> act_;
};

// What a frame's Update does to the overlap of the car and the zone, and what the car hears.
struct SwitchOffCase {
    const char* name;
    std::function<void(Engine&, SceneNode& zone, Rigidbody& car)> act;
    std::vector<std::string> heard;
};

void PrintTo(const SwitchOffCase& c, std::ostream* os) { *os << c.name; }

class ExitPointTest : public PhysicsTest, public ::testing::WithParamInterface<SwitchOffCase> {};

TEST_P(ExitPointTest, AnExitCausedInsideAFrameComesAtItsEnd) {
    car->node().SetPosition({0, 0, 20});
    car->node().AddComponent<Witness>(journal);
    SceneNode& zone = *engine.Find("zone");
    auto& switcher = engine.activeScene()->root().AddChild("switcher").AddComponent<Switcher>(
        journal, [&] { GetParam().act(engine, zone, *car); });
    Frames(2, 0.02);
    journal.clear();
    switcher.armed = true;
    engine.Frame(1.0 / 60);  // no physics step in this frame: its end is the only point left
    EXPECT_EQ(journal, GetParam().heard);
    Frames(5, 0.02);
    EXPECT_EQ(journal, GetParam().heard) << "the car heard more after the overlap ended";
}

const std::vector<std::string> kAtTheEnd{"update", "late update", "car exit zone"};

INSTANTIATE_TEST_SUITE_P(
    Physics, ExitPointTest,
    ::testing::Values(
        SwitchOffCase{"ZoneSwitchedOff", [](Engine&, SceneNode& zone, Rigidbody&) { zone.SetActive(false); }, kAtTheEnd},
        SwitchOffCase{"ZonesColliderSwitchedOff",
                      [](Engine&, SceneNode& zone, Rigidbody&) { zone.GetComponent<Collider>()->SetEnabled(false); }, kAtTheEnd},
        SwitchOffCase{"CarMadeKinematic", [](Engine&, SceneNode&, Rigidbody& car) { car.SetKinematic(true); }, kAtTheEnd},
        SwitchOffCase{"ZoneDestroyedAtTheEndOfTheFrame", [](Engine& e, SceneNode& zone, Rigidbody&) { e.Destroy(zone); }, kAtTheEnd},
        SwitchOffCase{"ZoneDestroyedAtOnce", [](Engine& e, SceneNode& zone, Rigidbody&) { e.DestroyImmediate(zone); },
                      {"car exit zone", "update", "late update"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The order of a step's events follows the order in which nodes were made, whatever addresses
// they were given: zones made later in memory freed by others still hear after the earlier ones.
TEST_F(PhysicsTest, EventsGoInTheOrderTheNodesWereMade) {
    car->node().AddComponent<Witness>(journal);
    SceneNode& root = engine.activeScene()->root();
    auto addZone = [&](const std::string& name) {
        SceneNode& zone = root.AddChild(name);
        zone.SetPosition({-20, 0, 0});
        Collider::AddBox(zone, {6, 1, 6}, true);
        zone.AddComponent<Witness>(journal);
    };
    std::vector<SceneNode*> fillers;
    for (int i = 0; i < 4; ++i) fillers.push_back(&root.AddChild("filler"));
    for (SceneNode* f : fillers) {
        Collider::AddBox(*f, {1, 1, 1}, true);
        f->AddComponent<Witness>(journal);
    }
    for (const char* name : {"z1", "z2", "z3", "z4"}) addZone(name);
    for (SceneNode* f : fillers) engine.DestroyImmediate(*f);
    for (const char* name : {"z5", "z6", "z7", "z8"}) addZone(name);  // likely where the fillers were
    Frames(2, 0.02);
    journal.clear();

    car->node().SetPosition({-20, 0, 0});
    engine.Frame(0.02);
    std::vector<std::string> entered;
    std::copy_if(journal.begin(), journal.end(), std::back_inserter(entered),
                 [](const std::string& e) { return e.find(" enter ") != std::string::npos; });
    std::vector<std::string> expected;
    for (const char* name : {"z1", "z2", "z3", "z4", "z5", "z6", "z7", "z8"}) expected.push_back(std::string("car enter ") + name);
    for (const char* name : {"z1", "z2", "z3", "z4", "z5", "z6", "z7", "z8"}) {
        expected.push_back(std::string(name) + " enter car");  // once for each of the car's colliders
        expected.push_back(std::string(name) + " enter car");
    }
    EXPECT_EQ(entered, expected);
}

// An event that an earlier handler of the same step made stale is not sent: the car's first
// zone switches the second off as the car enters, and the car never hears the second begin.
TEST_F(PhysicsTest, AnEventMadeStaleByAnEarlierHandlerIsNotSent) {
    SceneNode& second = engine.activeScene()->root().AddChild("second");
    second.SetPosition({0, 0, 20});
    Collider::AddBox(second, {6, 1, 6}, true);
    car->node().AddComponent<Witness>(journal);
    struct SwitchOffOnEnter : Component {
        SceneNode* other = nullptr;
        void OnTriggerEnter(Collider& c) override {
            if (c.node().name() == "zone") other->SetActive(false);
        }
    };
    car->node().AddComponent<SwitchOffOnEnter>().other = &second;
    car->node().SetPosition({0, 0, 20});
    Frames(3, 0.02);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "car enter zone"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "car enter second"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "car stay second"), 0);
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

// Physics lets a kinematic body that stands still and touches nothing sleep through the step;
// one told to move again moves at once, and one standing still is hit as ever.
TEST_F(PhysicsTest, AKinematicBodyThatStoodStillMovesWhenToldAndIsHitWhileStanding) {
    SceneNode& vanNode = engine.activeScene()->root().AddChild("van");
    vanNode.SetTag("Van");
    vanNode.SetPosition({-20, 0, 0});
    Rigidbody& van = vanNode.AddComponent<Rigidbody>();
    van.SetKinematic(true);
    Collider::AddBox(vanNode, {2, 1, 4});
    Shuttle& shuttle = vanNode.AddComponent<Shuttle>();
    shuttle.body = &van;
    shuttle.target = {-20, 0, 0};
    Frames(50, 0.02);  // a second standing
    shuttle.target = {-20, 0, 1};
    Frames(1, 0.02);
    EXPECT_NEAR(vanNode.position().z, 1.0f, 1e-4f);
    Frames(50, 0.02);

    car->SetVelocity({-10, 0, 0});  // into the standing van, 18 m off
    Frames(150, 0.02);
    EXPECT_EQ(ears->Count("hit Van"), 1);
    EXPECT_GT(car->node().position().x, -19.0f);  // held by the van, not through it
    EXPECT_NEAR(vanNode.position().z, 1.0f, 1e-4f);
}

}  // namespace
