#include <stdexcept>
#include <string>

#include "EngineFixture.h"

namespace {

// Counts how often its scene woke and was torn down, across engines' scenes.
struct Woken : Component {
    explicit Woken(int& awake) : awake_(awake) {}
    void Awake() override { ++awake_; }
    void OnDestroy() override { --awake_; }
    int& awake_;
};

// A scene builder that throws half way: the scene is not entered, a log line names the scene
// and the builder's reason, and the scene that showed stays, as it does for an unknown name.
class FailingSceneBuildTest : public EngineTest {
protected:
    void SetUp() override {
        engine.scenes().Register("Menu", [](Scene& s) { s.root().AddChild("menuRoot"); });
        engine.scenes().Register("LoadScreen", [](Scene& s) { s.root().AddChild("loadingRoot"); });
        engine.scenes().Register("Broken", [this](Scene& s) {
            s.root().AddChild("halfBuilt").AddComponent<Woken>(awake);
            throw std::runtime_error("city.txt:7: unknown statement 'bridge'");
        });
        engine.LoadScene("Menu");
    }
    std::string Active() const { return engine.activeScene()->name(); }
    bool Logged() {
        return engine.log().Contains("scene 'Broken' cannot be loaded: city.txt:7: unknown statement 'bridge'");
    }

    int awake = 0;
};

TEST_F(FailingSceneBuildTest, LoadingItAtOnceFailsAndTheSceneThatShowsStays) {
    EXPECT_FALSE(engine.LoadScene("Broken"));
    EXPECT_EQ(Active(), "Menu");
    EXPECT_TRUE(Logged());
    EXPECT_EQ(engine.Find("halfBuilt"), nullptr);
    Frames(2);
    EXPECT_EQ(awake, 0) << "nothing of the half-built scene ever woke";
    EXPECT_EQ(Active(), "Menu");
}

TEST_F(FailingSceneBuildTest, LoadingItDuringAFrameLeavesTheSceneThatShows) {
    struct Loader : Component {
        void Update() override {
            if (engine().time().frameCount() == 1) engine().LoadScene("Broken");
        }
    };
    engine.activeScene()->root().AddChild("loader").AddComponent<Loader>();
    Frames(3);
    EXPECT_EQ(Active(), "Menu");
    EXPECT_NE(engine.Find("loader"), nullptr) << "the menu was not torn down";
    EXPECT_TRUE(Logged());
}

// Through the loading screen the failure is known only when the target is built: the loading
// scene stays, and the load ends without asking anyone to continue into a scene that is not there.
TEST_F(FailingSceneBuildTest, ThroughTheLoadingScreenTheLoadingSceneStaysAndTheLoadEnds) {
    for (bool manualActivation : {false, true}) {
        SCOPED_TRACE(manualActivation ? "waiting for activation" : "activating at once");
        engine.LoadScene("Menu");
        bool toldToContinue = false;
        LoadingScreen::Load("Broken", manualActivation, "LoadScreen");
        LoadingScreen::WaitingForActivation([&] { toldToContinue = true; });
        EXPECT_EQ(Active(), "LoadScreen");
        Frames(static_cast<int>(LoadingScreen::kDefaultSeconds / kStep) + 10);
        EXPECT_EQ(Active(), "LoadScreen");
        EXPECT_FALSE(LoadingScreen::IsLoading());
        EXPECT_FALSE(toldToContinue);
        EXPECT_TRUE(Logged());
    }
}

// The loading scene is told why, until the next load begins: the builder's whole reason, and the
// sentence for the player when the builder gave one.
TEST_F(FailingSceneBuildTest, ThroughTheLoadingScreenTheFailureIsKeptForTheLoadingScene) {
    engine.scenes().Register("Refused", [](Scene&) {
        throw SceneLoadError("The city map could not be read.", "city.txt:7: unknown statement 'bridge'");
    });
    struct Case {
        const char* target;
        const char* forPlayer;
    };
    for (Case c : {Case{"Broken", ""}, Case{"Refused", "The city map could not be read."}}) {
        SCOPED_TRACE(c.target);
        LoadingScreen::Load(c.target, false, "LoadScreen");
        EXPECT_EQ(LoadingScreen::Failure(), nullptr) << "nothing failed before the target was built";
        Frames(static_cast<int>(LoadingScreen::kDefaultSeconds / kStep) + 10);
        const SceneLoadFailure* failure = LoadingScreen::Failure();
        ASSERT_NE(failure, nullptr);
        EXPECT_EQ(failure->scene, c.target);
        EXPECT_EQ(failure->reason, "city.txt:7: unknown statement 'bridge'");
        EXPECT_EQ(failure->forPlayer, c.forPlayer);
        Frames(5);
        EXPECT_NE(LoadingScreen::Failure(), nullptr) << "kept while the loading scene shows";
        LoadingScreen::Load("Menu", false, "LoadScreen");
        EXPECT_EQ(LoadingScreen::Failure(), nullptr) << "a new load forgets the last one's failure";
        Frames(static_cast<int>(LoadingScreen::kDefaultSeconds / kStep) + 10);
        EXPECT_EQ(Active(), "Menu");
        EXPECT_EQ(LoadingScreen::Failure(), nullptr);
    }
}

}  // namespace
