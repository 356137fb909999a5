#include "frontend/MenuFocus.h"
#include "game/GameConstants.h"
#include "platform/LoadingScreen.h"
#include "platform/SceneLoadError.h"
#include "platform/ui/UiRect.h"
#include "scenes/SceneFixture.h"

namespace {

class MenuFocusTest : public SceneTest {
protected:
    std::string Focused() {
        Button* b = focus.Current(engine);
        return b ? b->node().name() : "";
    }
    MenuFocus focus;
};

TEST_F(MenuFocusTest, ArrowsWalkTheReachableButtonsAndReturnPresses) {
    engine.LoadScene("_MainMenu");
    Frames(1);
    EXPECT_EQ(Focused(), "");
    ASSERT_TRUE(focus.Move(engine, MenuFocus::Direction::Down));
    EXPECT_EQ(Focused(), "btn.PlayLevelSelection");  // nearest the centre
    focus.Move(engine, MenuFocus::Direction::Down);
    EXPECT_EQ(Focused(), "btn.PlayLevel.1");
    focus.Move(engine, MenuFocus::Direction::Up);
    focus.Move(engine, MenuFocus::Direction::Up);
    EXPECT_EQ(Focused(), "btn.BacktoMM");  // up into the header
    focus.Move(engine, MenuFocus::Direction::Right);
    EXPECT_EQ(Focused(), "btn.BacktoMM");  // nothing further right: the highlight stays

    focus.Move(engine, MenuFocus::Direction::Down);
    EXPECT_EQ(Focused(), "btn.CarSelection");  // the nearest below, in line counting double
    focus.Move(engine, MenuFocus::Direction::Down);
    ASSERT_EQ(Focused(), "btn.WatchVideoStore");
    ASSERT_TRUE(focus.Press(engine));
    EXPECT_TRUE(Active("watchVideoStore"));
    // The start screen's buttons now lie under the store's panel: out of reach.
    EXPECT_EQ(Focused(), "");
    focus.Move(engine, MenuFocus::Direction::Down);
    EXPECT_EQ(Focused().rfind("btn.WatchVideoAd.", 0), 0u) << Focused();  // the store's own buttons
}

// A load that fails leaves the loading screen with its card and one button: the first arrow
// highlights it and Return goes back to the main menu, as with any menu button.
TEST_F(MenuFocusTest, TheCardOfAFailedLoadIsReachedByTheArrowsAndReturn) {
    engine.scenes().Register("refused", [](Scene&) { throw SceneLoadError("The city map could not be read.", "city.txt:7: bad"); });
    engine.LoadScene("_MainMenu");
    Frames(1);
    LoadingScreen::Load("refused", false, "LoadScreen");
    Seconds(1);
    ASSERT_TRUE(Active("loadFailed"));
    ASSERT_TRUE(focus.Move(engine, MenuFocus::Direction::Down));
    EXPECT_EQ(Focused(), "btn.Home");
    EXPECT_TRUE(focus.Press(engine));
    Seconds(1);
    EXPECT_EQ(engine.activeScene()->name(), "_MainMenu");
}

TEST_F(MenuFocusTest, NoHighlightWhileDriving) {
    GameConstants::currentMode = 1;
    engine.LoadScene("_GamePlay");
    Frames(2);
    EXPECT_FALSE(focus.Move(engine, MenuFocus::Direction::Left));
    EXPECT_EQ(Focused(), "");
    EXPECT_FALSE(focus.Press(engine));
}

// Driving is known by the accelerator's role, so a renamed accelerator still hands the arrows
// to the car.
TEST_F(MenuFocusTest, AnyShownAcceleratorHandsTheArrowsToTheCar) {
    engine.scenes().Register("pedals", [](Scene& scene) {
        SceneNode& canvas = scene.root().AddChild("canvas");
        canvas.AddComponent<Canvas>();
        for (const char* name : {"menuButton", "footPedal"}) {
            SceneNode& node = canvas.AddChild(name);
            node.AddComponent<UiRect>(Vec2{0, 0}, Vec2{name[0] == 'm' ? 400.0f : 900.0f, 360}, Vec2{200, 60});
            node.AddComponent<Button>().role = name[0] == 'm' ? ButtonRole::None : ButtonRole::Accelerate;
        }
    });
    engine.LoadScene("pedals");
    Frames(1);
    EXPECT_FALSE(focus.Move(engine, MenuFocus::Direction::Left));
    EXPECT_EQ(Focused(), "");
    engine.Find("canvas/footPedal")->SetActive(false);  // the controls hidden: the menus have the arrows
    EXPECT_TRUE(focus.Move(engine, MenuFocus::Direction::Left));
    EXPECT_EQ(Focused(), "menuButton");
}

}  // namespace
