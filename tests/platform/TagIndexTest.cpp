// Tag searches read an index the engine keeps as nodes come and go; these tests hold it to what
// a walk of the whole tree finds, in the same order, through every way a node's state changes.
#include <functional>
#include <memory>

#include "EngineFixture.h"

namespace {

const char* const kTags[] = {"Customer", "Player", "Traffic", "Untagged"};

// What a search must answer: every active node with the tag, depth first over the active then
// the persistent scene.
std::vector<SceneNode*> Walk(const Engine& engine, std::string_view tag) {
    std::vector<SceneNode*> found;
    engine.ForEachNode([&](SceneNode& n) {
        if (n.activeInHierarchy() && n.CompareTag(tag)) found.push_back(&n);
    });
    return found;
}

std::string Names(const std::vector<SceneNode*>& nodes) {
    std::string out;
    for (SceneNode* n : nodes) out += n->path() + " ";
    return out;
}

// Searches as its node switches on and off, halfway through a subtree's change, and writes down
// where the index and the walk disagree.
class Probe : public Component {
public:
    explicit Probe(std::shared_ptr<std::vector<std::string>> mismatches) : mismatches_(std::move(mismatches)) {}
    void OnEnable() override { Check("OnEnable"); }
    void OnDisable() override { Check("OnDisable"); }

private:
    void Check(const char* step) {
        for (const char* tag : kTags) {
            std::vector<SceneNode*> want = Walk(engine(), tag), got = engine().FindAllWithTag(tag);
            if (got != want) mismatches_->push_back(node().path() + " " + step + " " + tag + ": " + Names(got) + "vs " + Names(want));
        }
    }
    // Shared, because the engine's teardown still switches probes off after the test's fields go.
    std::shared_ptr<std::vector<std::string>> mismatches_;
};

class TagIndexTest : public EngineTest {
protected:
    // Two streets of nodes, tagged at several depths, some off, and probes among them.
    void BuildTown(Scene& s) {
        SceneNode& root = s.root();
        SceneNode& north = root.AddChild("north");
        north.AddChild("taxi").SetTag("Player");
        SceneNode& shop = north.AddChild("shop");
        shop.SetTag("Customer");
        shop.AddChild("clerk").SetTag("Customer");
        shop.AddComponent<Probe>(mismatches);
        SceneNode& closed = north.AddChild("closed");
        closed.SetActive(false);
        closed.AddChild("sleeper").SetTag("Customer");
        closed.AddComponent<Probe>(mismatches);
        SceneNode& south = root.AddChild("south");
        for (int i = 0; i < 3; ++i) {
            SceneNode& car = south.AddChild("car" + std::to_string(i));
            car.SetTag("Traffic");
            car.AddChild("driver").SetTag("Customer");
        }
        root.AddChild("keeper").SetTag("Customer");
    }
    SceneNode& N(const std::string& path) {
        SceneNode* n = engine.Find(path);
        if (!n) throw std::runtime_error("no node " + path);
        return *n;
    }

    std::shared_ptr<std::vector<std::string>> mismatches = std::make_shared<std::vector<std::string>>();
};

TEST_F(TagIndexTest, SearchesFindWhatAWalkOfTheTreeFindsInItsOrder) {
    engine.scenes().Register("town", [this](Scene& s) { BuildTown(s); });
    engine.scenes().Register("empty", [](Scene& s) { s.root().AddChild("lot").SetTag("Traffic"); });
    Template passenger = [this](SceneNode& n) {
        n.SetName("passenger");
        n.SetTag("Customer");
        n.AddChild("bag").SetTag("Traffic");
        n.AddComponent<Probe>(mismatches);
    };
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"the scene loads", [&] { engine.LoadScene("town"); }},
        {"a subtree switches off", [&] { N("north/shop").SetActive(false); }},
        {"and on again", [&] { N("north/shop").SetActive(true); }},
        {"an off subtree switches on", [&] { N("north/closed").SetActive(true); }},
        {"a node in the middle switches off", [&] { N("south/car1").SetActive(false); }},
        {"an active node is retagged", [&] { N("south/car0").SetTag("Customer"); }},
        {"an inactive node is retagged, then switched on",
         [&] {
             N("south/car1").SetTag("Player");
             N("south/car1").SetActive(true);
         }},
        {"a template is made in the middle", [&] { engine.Instantiate(passenger, {}, {}, &N("north")); }},
        {"a template is made at the end", [&] { engine.Instantiate(passenger); }},
        {"a subtree moves ahead of its old place", [&] { N("south/car2").SetParent(N("north/shop")); }},
        {"a node moves under an inactive parent",
         [&] {
             N("north/closed").SetActive(false);
             N("south/car1").SetParent(N("north/closed"));
         }},
        {"a subtree is destroyed at once", [&] { engine.DestroyImmediate(N("north/shop")); }},
        {"a node is destroyed at the end of the frame",
         [&] {
             engine.Destroy(N("south/car0/driver"));
             engine.Frame(kStep);
         }},
        {"a node moves to the persistent root", [&] { engine.DontDestroyOnLoad(N("keeper")); }},
        {"a persistent node is retagged", [&] { N("keeper").SetTag("Traffic"); }},
        {"another scene loads", [&] { engine.LoadScene("empty"); }},
        {"the first scene loads again", [&] { engine.LoadScene("town"); }},
        {"a node is retagged to untagged", [&] { N("north/taxi").SetTag("Untagged"); }},
        {"a whole street switches off inside a frame's action",
         [&] { engine.RunAction([&] { N("south").SetActive(false); }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        for (const char* tag : kTags) {
            std::vector<SceneNode*> want = Walk(engine, tag);
            EXPECT_EQ(engine.FindAllWithTag(tag), want) << tag << ": " << Names(engine.FindAllWithTag(tag)) << "vs " << Names(want);
            EXPECT_EQ(engine.FindWithTag(tag), want.empty() ? nullptr : want.front()) << tag;
        }
    }
    EXPECT_EQ(*mismatches, std::vector<std::string>{});
    // Where the cases left the town: the street is off, the keeper that moved is the only traffic.
    EXPECT_EQ(Names(engine.FindAllWithTag("Customer")), "north/shop north/shop/clerk keeper ");
    std::vector<SceneNode*> traffic = engine.FindAllWithTag("Traffic");
    ASSERT_EQ(traffic.size(), 1u);
    EXPECT_EQ(traffic[0]->scene(), &engine.persistentScene());
}

}  // namespace
