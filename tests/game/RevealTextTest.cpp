#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/AutoText.h"
#include "platform/AudioSystem.h"
#include "platform/Engine.h"
#include "platform/ui/Text.h"
#include "sound/SoundManager.h"

namespace {

const std::string kCafe = "Caf\xC3\xA9!";  // five letters, the fourth of two bytes

// A label with each reveal, alone in a scene, driven in frames of a hundredth of a second so that
// a step of 0.05 s is five frames and a step of any other length shows.
class RevealTextTest : public ::testing::Test {
protected:
    static constexpr double kStep = 0.01;

    RevealTextTest() : engine(Options()) {
        engine.scenes().Register("labels", [](Scene& s) {
            SceneNode& silent = s.root().AddChild("silent");
            silent.AddComponent<Text>(kCafe);
            silent.AddComponent<AnimatedText>();

            SceneNode& ok = s.root().AddChild("ok");
            SceneNode& objective = s.root().AddChild("objective");
            objective.SetActive(false);
            objective.AddComponent<Text>(kCafe);
            AutoText& reveal = objective.AddComponent<AutoText>();
            reveal.okButton = &ok;
            reveal.textAudio = s.root().engine().audio().LoadClip("sounds/letter_tick.ogg");
        });
        engine.LoadScene("labels");
        engine.Frame(kStep);
    }
    static EngineOptions Options() {
        EngineOptions o;
        o.echoLog = false;
        o.assetsDirectory = PIZZACAB_ASSETS_DIR;
        return o;
    }
    SceneNode& Node(const char* name) { return *engine.Find(name); }
    std::string Shown(const char* label) { return Node(label).GetComponent<Text>()->text; }
    // The label's text after each frame for `seconds` of game time, each change once.
    std::vector<std::string> Changes(const char* label, double seconds) {
        std::vector<std::string> seen{Shown(label)};
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5); ++i) {
            engine.Frame(kStep);
            if (Shown(label) != seen.back()) seen.push_back(Shown(label));
        }
        return seen;
    }
    using Texts = std::vector<std::string>;

    Engine engine;
};

TEST_F(RevealTextTest, SilentRevealWaitsForStartThenShowsALetterEveryTwentiethOfASecond) {
    Node("silent").SetActive(false);
    Node("silent").SetActive(true);
    EXPECT_EQ(Changes("silent", 0.5), Texts{kCafe});  // switching the label on does nothing by itself

    AnimatedText& reveal = *Node("silent").GetComponent<AnimatedText>();
    reveal.start();
    EXPECT_EQ(reveal.objectiveText, kCafe);
    EXPECT_EQ(Shown("silent"), "");  // the first step shows nothing, at once
    EXPECT_EQ(Changes("silent", 0.04), Texts{""});
    EXPECT_EQ(Changes("silent", 0.01), (Texts{"", "C"}));
    EXPECT_EQ(Changes("silent", 0.19), (Texts{"C", "Ca", "Caf", "Caf\xC3\xA9"}));  // a letter comes whole
    EXPECT_EQ(Changes("silent", 0.01), (Texts{"Caf\xC3\xA9", kCafe}));
    EXPECT_EQ(reveal.currentTxt, kCafe);
    EXPECT_EQ(Changes("silent", 1), Texts{kCafe});
}

TEST_F(RevealTextTest, ObjectiveRevealTicksEachStepAndShowsItsButtonWhenTheTextIsWhole) {
    SoundManager::UISoundsAudio.clear();
    Node("objective").SetActive(true);
    EXPECT_FALSE(Node("ok").activeSelf());
    EXPECT_EQ(Shown("objective"), "");
    EXPECT_EQ(Changes("objective", 0.04), Texts{""});
    EXPECT_EQ(Changes("objective", 0.21), (Texts{"", "C", "Ca", "Caf", "Caf\xC3\xA9", kCafe}));
    // Six steps of 0.05 s: the whole text shows at 0.25 s, the button after that step's wait.
    EXPECT_EQ(Changes("objective", 0.04), Texts{kCafe});
    EXPECT_FALSE(Node("ok").activeSelf());
    engine.Frame(kStep);
    EXPECT_TRUE(Node("ok").activeSelf());
    EXPECT_EQ(SoundManager::UISoundsAudio.size(), 6u);  // one tick a step, the empty one too
}

}  // namespace
