#include "platform/ui/MenuFocus.h"
#include "game/GameConstants.h"
#include "platform/LoadingScreen.h"
#include "platform/SceneLoadError.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "scenes/SceneFixture.h"

namespace {

class MenuFocusTest : public SceneTest {
protected:
    std::string Focused() {
        Button* b = focus.Current(engine);
        return b ? b->node().name() : "";
    }
    std::string After(MenuFocus::Direction d) {
        focus.Move(engine, d);
        return Focused();
    }
    MenuFocus focus;
};

using D = MenuFocus::Direction;

TEST_F(MenuFocusTest, ArrowsWalkTheReachableButtonsTheWayPressedAndReturnPresses) {
    engine.LoadScene("_MainMenu");
    Frames(1);
    EXPECT_EQ(Focused(), "btn.PlayLevelSelection");  // the first button, before any key
    EXPECT_EQ(After(D::Down), "btn.PlayLevel.1");
    EXPECT_EQ(After(D::Down), "btn.RateUs");  // the link below, in line counting double
    EXPECT_EQ(After(D::Up), "btn.PlayLevel.1");
    EXPECT_EQ(After(D::Up), "btn.PlayLevelSelection");
    // The header's Back lies far to the right of PLAY: no step up. Nothing lies wholly to the
    // right of the Showroom: the bottom row's Privacy link and the header's Back, further aside
    // than ahead, are no step Right.
    EXPECT_EQ(After(D::Up), "btn.PlayLevelSelection");
    EXPECT_EQ(After(D::Right), "btn.CarSelection");
    EXPECT_EQ(After(D::Right), "btn.CarSelection");
    EXPECT_EQ(After(D::Up), "btn.BacktoMM");  // up into the header
    EXPECT_EQ(After(D::Right), "btn.BacktoMM");  // nothing further right: the highlight stays
    EXPECT_EQ(After(D::Down), "btn.CarSelection");
    EXPECT_EQ(After(D::Left), "btn.PlayLevelSelection");
    EXPECT_EQ(After(D::Right), "btn.CarSelection");
    ASSERT_EQ(After(D::Down), "btn.WatchVideoStore");
    ASSERT_TRUE(focus.Press(engine));
    EXPECT_TRUE(Active("watchVideoStore"));
    // The start screen's buttons now lie under the store's panel, out of reach: the highlight
    // goes to the store's first button.
    EXPECT_EQ(Focused(), "btn.WatchVideoAd.1");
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
    focus.Move(engine, D::Down);
    EXPECT_EQ(Focused(), "btn.Home");
    EXPECT_TRUE(focus.Press(engine));
    Seconds(1);
    EXPECT_EQ(engine.activeScene()->name(), "_MainMenu");
}

TEST_F(MenuFocusTest, TheModePanelsFirstDownStaysOnTheFirstModesPlay) {
    engine.LoadScene("_MainMenu");
    Frames(1);
    ASSERT_TRUE(focus.Press(engine));  // PLAY
    ASSERT_TRUE(Active("modeSelectionPannel"));
    EXPECT_EQ(Focused(), "btn.FreeModeClicked");
    EXPECT_EQ(After(D::Down), "btn.FreeModeClicked");  // not the "Unlock 500 $" of the next mode
    EXPECT_EQ(After(D::Right), "btn.UnlockCareerMode");
}

TEST_F(MenuFocusTest, NoHighlightWhileDriving) {
    GameConstants::currentMode = 1;
    engine.LoadScene("_GamePlay");
    Frames(2);
    EXPECT_FALSE(focus.Move(engine, D::Left));
    EXPECT_EQ(Focused(), "");
    EXPECT_FALSE(focus.Press(engine));
}

// Driving is known by the accelerator's role, so a renamed accelerator still hands the arrows to
// the car; but only one that a tap could reach does: a card laid over it (as every game-play
// card lies over the dimmed driving buttons) takes the arrows for its highlight.
TEST_F(MenuFocusTest, OnlyAnAcceleratorInReachHandsTheArrowsToTheCar) {
    engine.scenes().Register("pedals", [](Scene& scene) {
        SceneNode& canvas = scene.root().AddChild("canvas");
        canvas.AddComponent<Canvas>();
        SceneNode& pedal = canvas.AddChild("footPedal");
        pedal.AddComponent<UiRect>(Vec2{0, 0}, Vec2{900, 360}, Vec2{200, 60});
        pedal.AddComponent<Button>().role = ButtonRole::Accelerate;
        SceneNode& card = canvas.AddChild("card");  // a full-screen shade, as the cards have
        card.AddComponent<Image>(Color{0, 0, 0, 0.8f});
        SceneNode& ok = card.AddChild("cardButton");
        ok.AddComponent<UiRect>(Vec2{0, 0}, Vec2{400, 360}, Vec2{200, 60});
        ok.AddComponent<Button>();
        card.SetActive(false);
    });
    engine.LoadScene("pedals");
    Frames(1);
    EXPECT_TRUE(MenuFocus::Driving(engine));
    EXPECT_FALSE(focus.Move(engine, D::Left));
    EXPECT_EQ(Focused(), "");
    engine.Find("canvas/card")->SetActive(true);  // the accelerator stays active, under the card
    EXPECT_FALSE(MenuFocus::Driving(engine));
    EXPECT_TRUE(focus.Move(engine, D::Left));
    EXPECT_EQ(Focused(), "cardButton");
    engine.Find("canvas/card")->SetActive(false);
    EXPECT_TRUE(MenuFocus::Driving(engine));
    EXPECT_EQ(Focused(), "");
}

// A card's main action takes the highlight as the card shows, wherever it stood; a tap hides it
// until the next key, which shows it where it stood without moving it.
TEST_F(MenuFocusTest, ACardThatShowsTakesTheHighlightToItsMainActionAndATapHidesIt) {
    GameConstants::currentMode = 1;
    engine.LoadScene("_GamePlay");
    Frames(2);
    Click("btn.Pause");
    EXPECT_EQ(Focused(), "btn.Resume");
    EXPECT_EQ(After(D::Down), "btn.Restart");
    focus.Hide();
    EXPECT_EQ(Focused(), "");
    EXPECT_TRUE(focus.Move(engine, D::Down));
    EXPECT_EQ(Focused(), "btn.Restart");
    // The controls card opens over the pause card: its Close takes the highlight, and back on the
    // pause card the highlight falls to the main action in reach.
    Click("pauseScreen/btn.ShowControls");
    EXPECT_EQ(Focused(), "btn.CloseControls");
    Click("btn.CloseControls");
    EXPECT_EQ(Focused(), "btn.Resume");
}

// A notice that shows beside the highlighted button, leaving it in reach, still takes the
// highlight to its main action (an ad's Close as it appears beside Skip); once it goes, the
// highlight falls back to what stays.
TEST_F(MenuFocusTest, AMainActionThatShowsTakesTheHighlightFromAButtonStillInReach) {
    engine.scenes().Register("notice", [](Scene& scene) {
        SceneNode& canvas = scene.root().AddChild("canvas");
        canvas.AddComponent<Canvas>();
        SceneNode& first = canvas.AddChild("first");
        first.AddComponent<UiRect>(Vec2{0, 0}, Vec2{300, 360}, Vec2{200, 60});
        first.AddComponent<Button>();
        SceneNode& ok = canvas.AddChild("ok");
        ok.AddComponent<UiRect>(Vec2{0, 0}, Vec2{900, 360}, Vec2{200, 60});
        ok.AddComponent<Button>().mainAction = true;
        ok.SetActive(false);
    });
    engine.LoadScene("notice");
    Frames(1);
    EXPECT_EQ(Focused(), "first");
    engine.Find("canvas/ok")->SetActive(true);
    EXPECT_EQ(Focused(), "ok");
    EXPECT_EQ(After(D::Left), "first");  // taken once: the highlight moves on from it
    engine.Find("canvas/ok")->SetActive(false);
    engine.Find("canvas/ok")->SetActive(true);
    EXPECT_EQ(Focused(), "ok");
    engine.Find("canvas/ok")->SetActive(false);
    EXPECT_EQ(Focused(), "first");
}

}  // namespace
