/*
 * Steps an engine frame by frame through its loading scenes and checks which scene shows, what the
 * progress bar reads and when a held load lets go. The fixture registers four small scenes, then a
 * test starts a load with LoadScene or LoadingScreen::Load and moves time on with Frames. A load
 * lasts 0.5 s here, about 30 frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "menus/PressAnyKeyToContinue.h"
#include "menus/ProgressBar.h"
#include "menus/SceneSwitch_Vok.h"
#include "platform/Engine.h"
#include "platform/LoadingScreen.h"
#include "platform/Scene.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

// Small stand-ins for the game's scenes: a splash, a target, and the two kinds of loading scene.
class LoadingFlowTest : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60;

    LoadingFlowTest() : engine(Options()) {
        // The builder reads splashSeconds when the scene is built, so a test can change the field
        // until it loads Splash.
        engine.scenes().Register("Splash", [this](Scene& s) {
            s.root().AddChild("switch").AddComponent<SceneSwitch_Vok>().time = splashSeconds;
        });
        engine.scenes().Register("_MainMenu", [](Scene& s) { s.root().AddChild("menu"); });
        engine.scenes().Register("LoadScreen", [](Scene& s) {
            SceneNode& bar = s.root().AddChild("bar");
            bar.AddComponent<Slider>(0.0f, 100.0f, 0.0f);
            bar.AddComponent<ProgressBar>();
        });
        engine.scenes().Register("LoadScreenPressToContinue", [](Scene& s) {
            SceneNode& label = s.root().AddChild("label");
            label.AddComponent<Text>("Press any key");
            label.AddComponent<PressAnyKeyToContinue>();
        });
    }

    static EngineOptions Options() {
        EngineOptions o;
        o.echoLog = false;
        o.loadingSeconds = 0.5;
        return o;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kStep);
    }
    std::string Current() { return engine.activeScene()->name(); }
    // Usable only while a scene with a bar node shows; the menu has none for Find to return.
    float Bar() { return engine.Find("bar")->GetComponent<Slider>()->value(); }
    Text& Label() { return *engine.Find("label")->GetComponent<Text>(); }

    int splashSeconds = 3;
    Engine engine;
};

TEST_F(LoadingFlowTest, SplashWithNoTimeLoadsTheMenuOnItsFirstFrame) {
    splashSeconds = 0;
    engine.LoadScene("Splash");
    Frames(1);
    EXPECT_EQ(Current(), "LoadScreen");
}

TEST_F(LoadingFlowTest, SplashStaysItsTimeWhateverThePlayerPresses) {
    engine.LoadScene("Splash");
    // About 177 frames, 2.95 s, so the splash is still within its 3 s.
    for (double t = 0; t < 2.95; t += kStep) {
        engine.input().TapKey("Return");
        engine.input().PointerTap({640, 360});
        Frames(1);
    }
    EXPECT_EQ(Current(), "Splash");
    // Six more frames add 0.1 s and pass the 3 s mark; the 40 after them outlast the 0.5 s load.
    Frames(6);
    EXPECT_EQ(Current(), "LoadScreen");
    Frames(40);
    EXPECT_EQ(Current(), "_MainMenu");
}

TEST_F(LoadingFlowTest, ProgressBarStartsEveryLoadAtZero) {
    LoadingScreen::Load("_MainMenu", false, "LoadScreen");
    for (int load = 0; load < 2; ++load) {
        Frames(1);
        EXPECT_EQ(Bar(), 0.0f) << "load " << load;
        float last = 0;
        while (LoadingScreen::IsLoading()) {
            EXPECT_GE(Bar(), last);
            last = Bar();
            // Leaving before another frame keeps LoadScreen up, so the next load begins over a
            // full bar and the second pass would catch a leftover value.
            if (LoadingScreen::Progress() == 100) break;
            Frames(1);
        }
        EXPECT_GT(last, 90.0f);
        // A new load right as the last one reaches 100.
        LoadingScreen::Load("_MainMenu", false, "LoadScreen");
    }
}

TEST_F(LoadingFlowTest, HeldLoadStartsOnTheFirstKeyAfterTheLabelShows) {
    LoadingScreen::Load("_MainMenu", true, "LoadScreenPressToContinue");
    Frames(1);
    EXPECT_FALSE(Label().enabled);
    for (int i = 0; i < 20; ++i) {  // 0.33 s: still loading; keys do nothing
        // A tap made during the load must not be remembered, or the scene would move on by itself
        // once loading ends.
        engine.input().TapKey("Space");
        Frames(1);
    }
    EXPECT_EQ(Current(), "LoadScreenPressToContinue");
    EXPECT_FALSE(Label().enabled);
    // This makes 51 frames, 0.85 s, well past the 0.5 s load.
    Frames(30);
    EXPECT_EQ(LoadingScreen::Progress(), 100);
    EXPECT_TRUE(Label().enabled);
    EXPECT_TRUE(engine.Find("label")->GetComponent<PressAnyKeyToContinue>()->sceneIsReady);
    Frames(30);
    EXPECT_EQ(Current(), "LoadScreenPressToContinue");  // held until asked
    engine.input().PointerTap({100, 100});
    Frames(1);
    EXPECT_EQ(Current(), "_MainMenu");
    engine.input().TapKey("Space");
    Frames(2);
    EXPECT_EQ(Current(), "_MainMenu");
    EXPECT_FALSE(LoadingScreen::IsLoading());
}

// A label left from a held load that was replaced by another load is never called.
TEST_F(LoadingFlowTest, NewLoadForgetsTheOldLabel) {
    LoadingScreen::Load("_MainMenu", true, "LoadScreenPressToContinue");
    Frames(5);
    LoadingScreen::Load("_MainMenu", false, "LoadScreen");
    // No key is pressed in this second, so the menu appears only if the wait for one went away
    // with the replaced load.
    Frames(60);
    EXPECT_EQ(Current(), "_MainMenu");
    EXPECT_FALSE(LoadingScreen::IsLoading());
}

}  // namespace
