#include "EngineFixture.h"
#include "platform/ui/Button.h"

namespace {

struct Busy : Component {
    void Update() override {}
};

class LoadingScreenTest : public EngineTest {
protected:
    void SetUp() override {
        for (const char* name : {"Menu", "Game", "LoadScreen", "LoadScreenPressToContinue"}) {
            engine.scenes().Register(name, [name](Scene& s) {
                s.root().AddChild(std::string(name) + "Root").AddComponent<Busy>();
            });
        }
        engine.LoadScene("Menu");
    }
    std::string Active() const { return engine.activeScene()->name(); }
};

TEST_F(LoadingScreenTest, ShowsTheLoadingSceneWhileProgressRisesThenStartsTheTarget) {
    struct Loader : Component {
        void Update() override {
            if (engine().time().frameCount() == 2) LoadingScreen::Load("Game", false, "LoadScreen");
        }
    };
    engine.activeScene()->root().AddChild("loader").AddComponent<Loader>();
    Frames(1);
    Frames(1);  // the load starts in this frame; the loading scene takes over at its end
    EXPECT_EQ(Active(), "LoadScreen");
    EXPECT_EQ(LoadingScreen::Progress(), 0);

    std::vector<int> seen;
    while (Active() == "LoadScreen" && seen.size() < 1000) {
        Frames(1);
        seen.push_back(LoadingScreen::Progress());
    }
    EXPECT_EQ(Active(), "Game");
    EXPECT_GE(seen.size(), 5u);  // the loading scene stays up for several frames
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 100);
    EXPECT_FALSE(LoadingScreen::IsLoading());

    LoadingScreen::Load("Menu", false, "LoadScreen");
    EXPECT_EQ(LoadingScreen::Progress(), 0);  // afresh, right after ending at 100
    EXPECT_EQ(Active(), "LoadScreen");         // between frames the loading scene comes at once
}

TEST_F(LoadingScreenTest, HeldLoadWaitsForActivateAndCallsItsSubscribersOnce) {
    int calls = 0;
    LoadingScreen::Load("Game", true, "LoadScreenPressToContinue");
    LoadingScreen::WaitingForActivation([&] { ++calls; });
    Frames(120);
    EXPECT_EQ(Active(), "LoadScreenPressToContinue");
    EXPECT_EQ(LoadingScreen::Progress(), 100);
    EXPECT_EQ(calls, 1);

    LoadingScreen::Activate();
    EXPECT_EQ(Active(), "LoadScreenPressToContinue");  // at the end of the next frame
    Frames(1);
    EXPECT_EQ(Active(), "Game");
    EXPECT_EQ(calls, 1);
    ASSERT_NE(engine.Find("GameRoot"), nullptr);
}

TEST_F(LoadingScreenTest, ActivateBeforeTheTargetIsReadyDoesNothing) {
    LoadingScreen::Load("Game", true, "LoadScreenPressToContinue");
    Frames(2);
    LoadingScreen::Activate();
    Frames(120);
    EXPECT_EQ(Active(), "LoadScreenPressToContinue");
    // The engine ends here with the target held, built but never started.
}

TEST_F(LoadingScreenTest, NewLoadStopsFollowingTheOldOneAndDropsItsSubscribers) {
    int oldCalls = 0;
    LoadingScreen::Load("Game", true, "LoadScreenPressToContinue");
    LoadingScreen::WaitingForActivation([&] { ++oldCalls; });
    Frames(3);
    LoadingScreen::Load("Menu", false, "LoadScreen");
    Frames(120);
    EXPECT_EQ(Active(), "Menu");
    EXPECT_EQ(oldCalls, 0);
}

TEST_F(LoadingScreenTest, UnknownTargetIsAnErrorAndKeepsTheCurrentScene) {
    LoadingScreen::Load("Nowhere", false, "LoadScreen");
    Frames(60);
    EXPECT_EQ(Active(), "Menu");
    EXPECT_TRUE(engine.log().Contains("'Nowhere' is not in the scene list"));
    EXPECT_FALSE(LoadingScreen::IsLoading());
}

}  // namespace

namespace {

// A button pressed between frames (as a script presses one) whose first action loads another
// scene: the later actions still find the scene they were pressed in, which goes only after them.
TEST_F(LoadingScreenTest, ClickBetweenFramesChangesSceneAfterItsActions) {
    SceneNode& node = engine.activeScene()->root().AddChild("leaver");
    Busy& busy = node.AddComponent<Busy>();
    Button& button = node.AddComponent<Button>();
    std::vector<std::string> seen;
    button.AddListener([] { LoadingScreen::Load("Game", false, "LoadScreen"); });
    button.AddListener([&] { seen.push_back(Active() + "/" + busy.node().name()); });
    button.Click();
    EXPECT_EQ(seen, std::vector<std::string>{"Menu/leaver"});
    EXPECT_EQ(Active(), "LoadScreen");  // and then at once, with no frame in between
}

}  // namespace
