/*
 * Looks up nodes and components by path in a small scene, both directly and from inside a scene
 * builder, and checks the error text, the log and which scene is active afterwards.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/Engine.h"
#include "platform/ui/Text.h"
#include "scenes/detail/CheckedFind.h"

namespace {

// A builder that looks up a node another part of the set-up made learns at once, by path, when
// it is not there; and the scene that needed it does not load.
class CheckedFindTest : public ::testing::Test {
protected:
    // Engine takes its options on construction, so a lambda called on the spot fills them within
    // the initializer.
    CheckedFindTest() : engine([] {
        EngineOptions o;
        o.echoLog = false;
        return o;
    }()) {
        engine.scenes().Register("wiring", [](Scene& s) {
            // The caption has a Text and the panel has none, which gives one path that succeeds
            // and one that lacks only the component.
            SceneNode& canvas = s.root().AddChild("Canvas");
            canvas.AddChild("panel").AddChild("caption").AddComponent<Text>("OK", 20, Color{1, 1, 1, 1});
        });
        engine.LoadScene("wiring");
    }
    SceneNode& Canvas() { return *engine.Find("Canvas"); }

    Engine engine;
};

TEST_F(CheckedFindTest, AMissingNodeOrComponentIsAnErrorThatNamesThePath) {
    struct Case {
        const char* path;
        std::optional<std::string> error;  // none: found
    };
    for (const Case& c : {Case{"panel/caption", std::nullopt},
                          Case{"panel/label", "no node 'panel/label' under 'Canvas'"},
                          Case{"panel", "'Canvas/panel' has no Text"}}) {
        SCOPED_TRACE(c.path);
        try {
            Text& text = ComponentAt<Text>(Canvas(), c.path, "Text");
            // Reached only when nothing was thrown, so a case that expects an error fails here.
            EXPECT_FALSE(c.error) << "found " << text.node().path();
            EXPECT_EQ(&text.node(), engine.Find(std::string("Canvas/") + c.path));
        } catch (const SceneWiringError& e) {
            ASSERT_TRUE(c.error) << e.what();
            EXPECT_EQ(e.what(), *c.error);
        }
    }
}

TEST_F(CheckedFindTest, ASceneWhoseBuilderMissesANodeDoesNotLoad) {
    // The error leaves the builder uncaught, and LoadScene turns it into false and a log line.
    engine.scenes().Register("miswired", [](Scene& s) { FindChecked(s.root(), "Canvas/timerDisplay"); });
    EXPECT_FALSE(engine.LoadScene("miswired"));
    // The scene loaded by the fixture's constructor is still the active one.
    EXPECT_EQ(engine.activeScene()->name(), "wiring");
    EXPECT_TRUE(engine.log().Contains("scene 'miswired' cannot be loaded: no node 'Canvas/timerDisplay'"));
}

}  // namespace
