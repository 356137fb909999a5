#include "EngineFixture.h"
#include "platform/Camera.h"
#include "platform/MapMarker.h"
#include "platform/Shape.h"

namespace {

// The frontend draws from the engine's lists instead of walking the scenes; a list that fell out
// of step with the tree would show a hidden car, lose a building or draw a road over a zone.
class DrawListsTest : public EngineTest {
protected:
    template <class T>
    static std::vector<std::string> Names(const std::vector<T*>& list) {
        std::vector<std::string> names;
        for (const T* item : list) names.push_back(item->node().name());
        return names;
    }
    std::vector<std::string> Shapes() const { return Names(engine.drawLists().shapes()); }
    SceneNode& Node(const std::string& path) { return *engine.Find(path); }
};

TEST_F(DrawListsTest, ShapesAreListedWhileActiveInTheOrderOfTheTree) {
    Load("city", [](Scene& s) {
        for (const char* name : {"a", "b", "c"}) s.root().AddChild(name).AddComponent<Shape>();
        s.root().Find("b")->AddChild("b1").AddComponent<Shape>();
        s.root().Find("b")->SetActive(false);
    });
    using Names = std::vector<std::string>;
    EXPECT_EQ(Shapes(), (Names{"a", "c"}));

    // Shown again later than its neighbours, a node still draws in its place in the tree.
    Node("b").SetActive(true);
    EXPECT_EQ(Shapes(), (Names{"a", "b", "b1", "c"}));
    Node("a").SetActive(false);
    EXPECT_EQ(Shapes(), (Names{"b", "b1", "c"}));
    Node("a").SetActive(true);
    EXPECT_EQ(Shapes(), (Names{"a", "b", "b1", "c"}));

    // A moved subtree takes its new place: b (with b1) now comes after c, under it.
    Node("b").SetParent(Node("c"));
    EXPECT_EQ(Shapes(), (Names{"a", "c", "b", "b1"}));
    // Under an inactive parent it goes; a destroyed node goes at the end of the frame.
    Node("a").SetActive(false);
    Node("c/b").SetParent(Node("a"));
    EXPECT_EQ(Shapes(), (Names{"c"}));
    engine.Destroy(Node("c"));
    EXPECT_EQ(Shapes(), (Names{"c"}));
    Frames(1);
    EXPECT_EQ(Shapes(), (Names{}));
}

TEST_F(DrawListsTest, AfterASiblingIsDestroyedANewNodeStillComesLast) {
    Load("street", [](Scene& s) {
        for (const char* name : {"p", "q", "s"}) s.root().AddChild(name).AddComponent<Shape>();
    });
    engine.DestroyImmediate(Node("q"));
    engine.activeScene()->root().AddChild("t").AddComponent<Shape>();
    Node("s").SetActive(false);
    Node("s").SetActive(true);
    EXPECT_EQ(Shapes(), (std::vector<std::string>{"p", "s", "t"}));
}

TEST_F(DrawListsTest, ThePersistentScenesShapesComeAfterTheActiveScenes) {
    Load("first", [](Scene& s) { s.root().AddChild("kept").AddComponent<Shape>(); });
    engine.DontDestroyOnLoad(Node("kept"));
    Load("second", [](Scene& s) {
        s.root().AddChild("x").AddComponent<Shape>();
        s.root().AddChild("y").AddComponent<MapMarker>();
    });
    EXPECT_EQ(Shapes(), (std::vector<std::string>{"x", "kept"}));
    EXPECT_EQ(Names(engine.drawLists().mapMarkers()), (std::vector<std::string>{"y"}));
    // A component taken off its node leaves the list with it.
    engine.DestroyImmediate(*Node("x").GetComponent<Shape>());
    EXPECT_EQ(Shapes(), (std::vector<std::string>{"kept"}));
}

TEST_F(DrawListsTest, TheMainCameraIsTheFirstActiveTaggedOne) {
    Load("views", [](Scene& s) {
        s.root().AddChild("inset").AddComponent<Camera>();
        for (const char* name : {"follow", "spare"}) {
            SceneNode& node = s.root().AddChild(name);
            node.SetTag(Camera::kMainCameraTag);
            node.AddComponent<Camera>();
        }
    });
    EXPECT_EQ(Names(engine.drawLists().cameras()), (std::vector<std::string>{"inset", "follow", "spare"}));
    EXPECT_EQ(&Camera::main(engine)->node(), &Node("follow"));
    Node("follow").SetActive(false);
    EXPECT_EQ(&Camera::main(engine)->node(), &Node("spare"));
    Node("follow").SetActive(true);
    EXPECT_EQ(&Camera::main(engine)->node(), &Node("follow"));
    Node("spare").SetActive(false);
    Node("follow").SetTag("Untagged");
    EXPECT_EQ(Camera::main(engine), nullptr);
}

}  // namespace
