/*
 * Drives an engine through scenes built by small lambdas and checks when component steps run, in
 * which order, and how poses follow the node tree. Recorder components write "name.Step" lines
 * into one shared journal; the tests clear it before the action of interest, then compare it
 * whole, by filtered step or by position. Loads, switches and immediate destruction act between
 * frames, while Start, the updates and deferred destruction need a call to Frames. The pose tests
 * at the end need no journal and make engines of their own.
 */
#include <algorithm>

#include "EngineFixture.h"

namespace {

using Journal = std::vector<std::string>;

// Keeps the journal's order and strips the step, leaving component names: "a1.Start" with "Start"
// gives 8 - 5 - 1 = 2 characters, "a1". The dot in the match matters, since without it "Update"
// would also pick up "a1.LateUpdate".
std::vector<std::string> Only(const Journal& journal, const std::string& step) {
    std::vector<std::string> out;
    for (const auto& e : journal) {
        if (e.ends_with("." + step)) out.push_back(e.substr(0, e.size() - step.size() - 1));
    }
    return out;
}

// Gives the position of the first match, or -1 if there is none. The result is signed for that
// reason, and -1 compares below every real position, so tests that need an entry to exist compare
// with -1 directly.
std::ptrdiff_t IndexOf(const Journal& journal, const std::string& entry) {
    auto it = std::find(journal.begin(), journal.end(), entry);
    return it == journal.end() ? -1 : it - journal.begin();
}

class LifecycleTest : public EngineTest {};

TEST_F(LifecycleTest, SceneLoadWakesDepthFirstAndStartsOnlyAfterEveryAwake) {
    Load("order", [&](Scene& s) {
        SceneNode& a = s.root().AddChild("a");
        a.AddComponent<Recorder>(journal, "a1");
        a.AddComponent<Recorder>(journal, "a2");
        a.AddChild("b").AddComponent<Recorder>(journal, "b");
        SceneNode& off = s.root().AddChild("off");
        // Switched off before it gets its component, so the recorder stays out of the journal
        // until the node is switched on further down.
        off.SetActive(false);
        off.AddComponent<Recorder>(journal, "off");
        s.root().AddChild("d").AddComponent<Recorder>(journal, "d");
    });

    // Awake and OnEnable come as a pair for each component, not as two passes over the scene. Both
    // components of a go before its child b, and b goes before a's sibling d.
    EXPECT_EQ(journal, (Journal{"a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable", "b.Awake", "b.OnEnable",
                                "d.Awake", "d.OnEnable"}));
    journal.clear();
    Frames(1);
    EXPECT_EQ(Only(journal, "Start"), (Journal{"a1", "a2", "b", "d"}));
    // d is the last to start and a1 the first in the tree, so this pair shows that the starts are
    // all done before a1 updates. The next line does the same for Update and LateUpdate.
    EXPECT_LT(IndexOf(journal, "d.Start"), IndexOf(journal, "a1.Update"));
    EXPECT_LT(IndexOf(journal, "d.Update"), IndexOf(journal, "a1.LateUpdate"));

    // A node switched on later wakes at once and starts in the next frame, before its Update.
    journal.clear();
    engine.Find("off")->SetActive(true);
    EXPECT_EQ(journal, (Journal{"off.Awake", "off.OnEnable"}));
    Frames(1);
    EXPECT_LT(IndexOf(journal, "off.Start"), IndexOf(journal, "off.Update"));
}

TEST_F(LifecycleTest, SwitchingOffStopsStepsAndSwitchingOnResumesWithoutWakingAgain) {
    // The recorder sits below the node that gets switched, so what it hears is caused by an
    // ancestor, not by its own node's flag.
    Load("toggle", [&](Scene& s) { s.root().AddChild("n").AddChild("inner").AddComponent<Recorder>(journal, "r"); });
    // Uses up Awake, OnEnable and Start before the journal is cleared; any that shows up later is
    // a repeat.
    Frames(1);
    SceneNode& outer = *engine.Find("n");

    journal.clear();
    outer.SetActive(false);
    EXPECT_EQ(journal, (Journal{"r.OnDisable"}));
    // An ancestor's switch changes only the effective state. The node's own flag stays true, which
    // is what lets it come back when the ancestor does.
    EXPECT_FALSE(engine.Find("n/inner")->activeInHierarchy());
    EXPECT_TRUE(engine.Find("n/inner")->activeSelf());
    // The journal is not cleared here, so the same single entry afterwards means three frames
    // added nothing.
    Frames(3);
    EXPECT_EQ(journal, (Journal{"r.OnDisable"}));

    journal.clear();
    outer.SetActive(true);
    Frames(1);
    EXPECT_EQ(journal.front(), "r.OnEnable");
    EXPECT_EQ(Only(journal, "Awake").size(), 0u);
    EXPECT_EQ(Only(journal, "Start").size(), 0u);
    EXPECT_EQ(Only(journal, "Update").size(), 1u);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        Journal* journal;
        bool done = false;
        void Update() override {
            if (done) return;
            // The child must be made once only; otherwise the second frame would add more entries
            // to the journal.
            done = true;
            node().AddChild("late").AddComponent<Recorder>(*journal, "late");
        }
    };
    // The pointer is filled in while the scene is being built, before the first Update reads it.
    Load("spawn", [&](Scene& s) { s.root().AddChild("s").AddComponent<Spawner>().journal = &journal; });
    Frames(1);
    EXPECT_EQ(journal, (Journal{"late.Awake", "late.OnEnable"}));
    Frames(1);
    // The journal still holds the two waking entries at 0 and 1, so the second frame's entries
    // begin at 2.
    EXPECT_EQ(journal[2], "late.Start");
    EXPECT_EQ(journal[3], "late.Update");
}

// One run: frames of step seconds each, under the given time scale, and the exact number of
// FixedUpdate calls they must add up to.
struct FixedStepCase {
    double step;
    double scale;
    int frames;
    int expectedSteps;
};

class FixedStepTest : public EngineTest, public ::testing::WithParamInterface<FixedStepCase> {};

TEST_P(FixedStepTest, RunsOneFixedUpdatePerAccruedStepOfScaledTime) {
    struct Counter : Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    // Points at a component owned by its node, so it is good only while the loaded scene lives.
    Counter* counter = nullptr;
    Load("fixed", [&](Scene& s) { counter = &s.root().AddChild("c").AddComponent<Counter>(); });
    // A frame of zero length lets the counter start without accruing any time toward a fixed step.
    Frames(1, 0.0);  // starts the counter
    engine.time().SetTimeScale(GetParam().scale);
    Frames(GetParam().frames, GetParam().step);
    EXPECT_EQ(counter->steps, GetParam().expectedSteps);
}

// The counts follow from a fixed step of 0.02 s. Sixty frames of 1/60 s make 1 s, or 50 steps; a
// single 0.1 s frame must catch up with 5; three of 0.01 s make 0.03 s, one step with 0.01 s left
// over. Scale 0.5 turns ten 0.02 s frames into 0.1 s, 5 steps, and the last case accrues only
// 0.0001 s in 600 frames.
INSTANTIATE_TEST_SUITE_P(Steps, FixedStepTest,
                         ::testing::Values(FixedStepCase{0.02, 1, 10, 10}, FixedStepCase{1.0 / 60, 1, 60, 50},
                                           FixedStepCase{0.1, 1, 1, 5}, FixedStepCase{0.01, 1, 3, 1},
                                           FixedStepCase{0.02, 0.5, 10, 5}, FixedStepCase{0.02, 0, 100, 0},
                                           FixedStepCase{1.0 / 60, 0.00001, 600, 0}));

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndDestroyImmediateDoesNot) {
    struct SelfDestruct : Component {
        Journal* journal;
        void Update() override {
            engine().Destroy(node());
            // Asked right after Destroy within the same Update, so the entry tells whether the
            // node can still be found at that moment.
            journal->push_back(engine().Find("doomed") ? "still there" : "gone");
        }
    };
    Load("destroy", [&](Scene& s) {
        SceneNode& doomed = s.root().AddChild("doomed");
        doomed.AddComponent<SelfDestruct>().journal = &journal;
        doomed.AddChild("child").AddComponent<Recorder>(journal, "child");
        s.root().AddChild("other").AddComponent<Recorder>(journal, "other");
    });
    Frames(1);
    EXPECT_NE(IndexOf(journal, "still there"), -1);
    EXPECT_EQ(engine.Find("doomed"), nullptr);
    EXPECT_LT(IndexOf(journal, "child.OnDisable"), IndexOf(journal, "child.OnDestroy"));
    // other lies outside the doomed subtree and its LateUpdate belongs to the frame's last update
    // phase, so the child's end must come after that.
    EXPECT_GT(IndexOf(journal, "child.OnDestroy"), IndexOf(journal, "other.LateUpdate"));

    journal.clear();
    // No frame runs after this call, so both entries and the failed lookup must already be in
    // place when it returns.
    engine.DestroyImmediate(*engine.Find("other"));
    EXPECT_EQ(journal, (Journal{"other.OnDisable", "other.OnDestroy"}));
    EXPECT_EQ(engine.Find("other"), nullptr);
}

TEST_F(LifecycleTest, SceneLoadReplacesTheSceneButKeepsSurvivingNodes) {
    engine.scenes().Register("first", [&](Scene& s) {
        s.root().AddChild("local").AddComponent<Recorder>(journal, "local");
        s.root().AddChild("keeper").AddComponent<Recorder>(journal, "keeper");
    });
    engine.scenes().Register("second", [&](Scene& s) { s.root().AddChild("fresh").AddComponent<Recorder>(journal, "fresh"); });
    engine.LoadScene("first");
    // Must come before the second load, which takes down whatever still belongs to the first
    // scene.
    engine.DontDestroyOnLoad(*engine.Find("keeper"));
    Frames(1);

    journal.clear();
    engine.LoadScene("second");
    EXPECT_EQ(engine.activeScene()->name(), "second");
    EXPECT_NE(IndexOf(journal, "local.OnDestroy"), -1);
    EXPECT_EQ(IndexOf(journal, "keeper.OnDisable"), -1);
    EXPECT_EQ(IndexOf(journal, "keeper.OnDestroy"), -1);
    // Stops the test here on null, because the next line dereferences the result.
    ASSERT_NE(engine.Find("keeper"), nullptr);
    EXPECT_TRUE(engine.Find("keeper")->activeInHierarchy());
    EXPECT_EQ(engine.Find("local"), nullptr);
    Frames(1);
    EXPECT_NE(IndexOf(journal, "keeper.Update"), -1);
    EXPECT_NE(IndexOf(journal, "fresh.Update"), -1);
}

// The static is shared by the whole process and outlives any engine, so it has to return to null
// with its component or it would dangle into the next scene or test.
struct Singleton : Component {
    static inline Singleton* _instance = nullptr;
    void Awake() override { BindInstance(_instance); }
};

TEST_F(LifecycleTest, InstanceStaticIsClearedWhenItsComponentIsDestroyed) {
    Load("single", [](Scene& s) { s.root().AddChild("one").AddComponent<Singleton>(); });
    ASSERT_NE(Singleton::_instance, nullptr);
    EXPECT_EQ(&Singleton::_instance->node(), engine.Find("one"));
    engine.DestroyImmediate(*engine.Find("one"));
    EXPECT_EQ(Singleton::_instance, nullptr);

    // Reloading the scene: the old instance goes, the new one takes its place.
    engine.LoadScene("single");
    Singleton* first = Singleton::_instance;
    engine.LoadScene("single");
    EXPECT_NE(Singleton::_instance, nullptr);
    EXPECT_EQ(&Singleton::_instance->node(), engine.Find("one"));
    (void)first;
}

TEST_F(LifecycleTest, InstantiateBuildsTheWholeTemplateBeforeAnythingWakes) {
    struct SeesChildren : Component {
        // A start value that is neither 0 nor 2: 99 left over means Awake did not run, 0 means it
        // ran before the children were added.
        std::size_t childrenAtAwake = 99;
        void Awake() override { childrenAtAwake = node().childCount(); }
    };
    Load("empty", [](Scene&) {});
    SceneNode& made = engine.Instantiate(
        [](SceneNode& root) {
            root.SetName("Customer");
            // Added ahead of the children on purpose; waking it at this point would record 0.
            root.AddComponent<SeesChildren>();
            root.AddChild("figure");
            root.AddChild("zone");
        },
        {3, 0, 4}, Quat::Euler({0, 90, 0}));
    EXPECT_EQ(made.GetComponent<SeesChildren>()->childrenAtAwake, 2u);
    EXPECT_EQ(made.position(), (Vec3{3, 0, 4}));
    EXPECT_NEAR(made.eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(engine.Find("Customer"), &made);
}

TEST_F(LifecycleTest, TagLookupFindsActiveNodesInHierarchyOrderAcrossScenes) {
    Load("tags", [](Scene& s) {
        s.root().AddChild("a").SetTag("Customer");
        SceneNode& hidden = s.root().AddChild("hidden");
        hidden.SetTag("Customer");
        hidden.SetActive(false);
        s.root().AddChild("group").AddChild("b").SetTag("Customer");
        s.root().AddChild("keeper").SetTag("Customer");
    });
    // Takes keeper out of the loaded scene, so the lookup has to cover surviving nodes too; they
    // are listed after the scene's own.
    engine.DontDestroyOnLoad(*engine.Find("keeper"));
    std::vector<std::string> names;
    for (SceneNode* n : engine.FindAllWithTag("Customer")) names.push_back(n->name());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "keeper"}));
    EXPECT_EQ(engine.FindWithTag("Customer")->name(), "a");
    EXPECT_EQ(engine.FindWithTag("Player"), nullptr);
}

TEST_F(LifecycleTest, FailingStepIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("wheel came off"); }
    };
    Load("throw", [&](Scene& s) {
        // Placed before good, so that good's Update can only appear if the frame carried on past
        // the exception.
        s.root().AddChild("bad").AddComponent<Thrower>();
        s.root().AddChild("good").AddComponent<Recorder>(journal, "good");
    });
    Frames(1);
    EXPECT_TRUE(engine.log().Contains("Update of 'bad': wheel came off"));
    EXPECT_NE(IndexOf(journal, "good.Update"), -1);
}

// An engine of its own for a test of poses, with its log kept quiet.
EngineOptions QuietOptions() {
    EngineOptions o;
    o.echoLog = false;
    return o;
}

TEST(TransformTest, WorldPoseComposesThroughParentsAndSettingItKeepsTheParent) {
    Engine engine{QuietOptions()};
    engine.scenes().Register("t", [](Scene& s) {
        // The child's world position is the parent's plus its turned offset: (0, 0, 5) becomes (5,
        // 0, 0), and with (10, 0, 0) that gives x = 15.
        SceneNode& parent = s.root().AddChild("parent");
        parent.SetLocalPosition({10, 0, 0});
        parent.SetLocalEulerAngles({0, 90, 0});
        parent.AddChild("child").SetLocalPosition({0, 0, 5});
    });
    engine.LoadScene("t");
    SceneNode& child = *engine.Find("parent/child");
    // A quarter turn about y takes +z to +x.
    EXPECT_NEAR(child.position().x, 15.0f, 1e-4f);
    EXPECT_NEAR(child.position().z, 0.0f, 1e-4f);
    child.SetPosition({10, 0, -2});
    // 2 m toward -z in the world is 2 m along the turned parent's +x.
    EXPECT_NEAR(child.localPosition().x, 2.0f, 1e-4f);
    EXPECT_NEAR(child.localPosition().z, 0.0f, 1e-4f);
    // Without a second argument the world pose is kept and the local one recomputed, so z stays
    // -2. The cases further down pass false to keep the local pose instead.
    child.SetParent(engine.activeScene()->root());
    EXPECT_NEAR(child.position().z, -2.0f, 1e-4f);
    EXPECT_EQ(child.path(), "child");
}

// A node's world pose is read, then something above it changes: each read must see the change.
TEST(TransformTest, WorldPoseFollowsEveryChangeAboveTheNodeAfterItWasRead) {
    // One change and the pose expected after it. The path to read has a default because most
    // changes leave the child where it was in the tree; those that move or make a node name the
    // new path.
    struct Case {
        const char* what;
        std::function<void(Engine&, SceneNode& grandparent, SceneNode& child)> change;
        Vec3 expected;      // the world position of the node read afterwards
        float forwardX;     // and the x of its forward direction
        const char* read = "grandparent/parent/child";
    };
    // The child stands 1 m along +z of its parent, which stands 1 m along +x of the grandparent.
    const Case cases[] = {
        {"the grandparent moves", [](Engine&, SceneNode& g, SceneNode&) { g.SetLocalPosition({10, 0, 0}); }, {11, 0, 1}, 0},
        // A quarter turn about y takes +z to +x and +x to -z.
        {"the grandparent turns", [](Engine&, SceneNode& g, SceneNode&) { g.SetLocalEulerAngles({0, 90, 0}); }, {1, 0, -1}, 1},
        {"the child moves to another parent",
         [](Engine& e, SceneNode&, SceneNode& c) { c.SetParent(*e.Find("other"), false); }, {5, 0, 6}, 0, "other/child"},
        {"the child's subtree is made under a turned parent",
         [](Engine& e, SceneNode&, SceneNode&) {
             // The pose given here is in world space, not relative to other at (5, 0, 5). The
             // inner node's (0, 0, 2) turns into (2, 0, 0), and added to (3, 0, 4) that gives the
             // expected (5, 0, 4).
             e.Instantiate(
                 [](SceneNode& root) {
                     root.SetName("made");
                     SceneNode& inside = root.AddChild("inside");
                     inside.SetLocalPosition({0, 0, 2});
                     (void)inside.position();  // read while the template stands alone
                 },
                 {3, 0, 4}, Quat::Euler({0, 90, 0}), e.Find("other"));
         },
         {5, 0, 4}, 1, "other/made/inside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh engine, since the changes alter the tree and would carry over
        // into the next one.
        Engine engine{QuietOptions()};
        engine.scenes().Register("t", [](Scene& s) {
            SceneNode& grandparent = s.root().AddChild("grandparent");
            SceneNode& parent = grandparent.AddChild("parent");
            parent.SetLocalPosition({1, 0, 0});
            parent.AddChild("child").SetLocalPosition({0, 0, 1});
            // Stands unturned at (5, 0, 5), so a child that keeps its local (0, 0, 1) ends up at
            // (5, 0, 6).
            s.root().AddChild("other").SetLocalPosition({5, 0, 5});
        });
        engine.LoadScene("t");
        SceneNode& child = *engine.Find("grandparent/parent/child");
        // This read is part of the setup as well as a check: a pose remembered from it must not
        // survive the change that follows.
        EXPECT_EQ(child.position(), (Vec3{1, 0, 1}));
        c.change(engine, *engine.Find("grandparent"), child);
        const SceneNode* read = engine.Find(c.read);
        ASSERT_NE(read, nullptr);
        EXPECT_NEAR(read->position().x, c.expected.x, 1e-4f);
        EXPECT_NEAR(read->position().z, c.expected.z, 1e-4f);
        EXPECT_NEAR(read->forward().x, c.forwardX, 1e-4f);
    }
}

}  // namespace
