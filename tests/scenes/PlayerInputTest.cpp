#include "CityPlayFixture.h"
#include "platform/VehicleController.h"

namespace {

// What the player's input means in play, through Input as the window and a script feed it.
class PlayerInputTest : public CityPlayTest {
protected:
    void Tap(const char* key) {
        engine.input().TapKey(key);
        Steps(1);
    }
    float Speed() { return Taxi().GetComponent<VehicleController>()->speed(); }
};

// The arrows drive only while the driving controls can be reached: under the pause card or a
// level's end they move the card's highlight, and the taxi stays where it stood.
TEST_F(PlayerInputTest, TheArrowsDriveOnlyWhileNoCardCoversTheDrivingControls) {
    Play(1);
    engine.input().SetKey("Up", true);
    StepSeconds(1);
    EXPECT_GT(Speed(), 2);
    engine.input().SetKey("Up", false);
    SecondsUntil([&] { return std::abs(Speed()) < 0.01f; });

    game().LevelComplete();
    SecondsUntil([&] { return Active("levelcompleteScreen"); });
    ASSERT_EQ(engine.time().timeScale(), 1);  // the card stops nothing
    engine.input().SetKey("Down", true);
    StepSeconds(1);
    EXPECT_LT(std::abs(Speed()), 0.01f) << "the taxi drove under the level-complete card";
    engine.input().SetKey("Down", false);
    Steps(1);
    EXPECT_EQ(engine.playerInput().highlighted()->node().name(), "btn.Restart");  // the Down moved it
}

// A key presses a button of its role only where a tap could reach it: the pause button still
// stands under the level-complete card, but Escape there leaves for the menus, not for a pause
// hidden under the card.
TEST_F(PlayerInputTest, AKeyPressesNoButtonThatACardCovers) {
    Play(1);
    game().LevelComplete();
    SecondsUntil([&] { return Active("levelcompleteScreen"); });
    ASSERT_TRUE(Active("btn.Pause"));
    Tap("Escape");  // Pause comes before Back in Escape's roles: had it been pressed, no load would begin
    EXPECT_EQ(engine.activeScene()->name(), "LoadScreen");
    SecondsUntil([&] { return engine.activeScene()->name() == "_MainMenu"; }, 3);
    EXPECT_EQ(engine.activeScene()->name(), "_MainMenu");
}

// A lost focus pauses the game (the setting off, it does not: below); the focus coming back
// resumes nothing.
TEST_F(PlayerInputTest, LosingTheFocusPressesPause) {
    Play(1);
    engine.input().SetFocus(false);
    Steps(1);
    EXPECT_TRUE(Active("pauseScreen"));
    EXPECT_EQ(engine.time().timeScale(), 0.00001);
    engine.input().SetFocus(true);
    Steps(2);
    EXPECT_TRUE(Active("pauseScreen"));
}

TEST(PlayerInputSettingsTest, TheFocusLossPauseAndTheTouchControlsFollowTheirSettings) {
    struct Case {
        bool pauseOnFocusLoss;
        const char* touchControls;
    };
    for (Case c : {Case{true, "auto"}, Case{false, "always"}}) {
        SCOPED_TRACE(c.touchControls);
        EngineOptions options = SceneTest::Options();
        options.settings.Set("pauseOnFocusLoss", c.pauseOnFocusLoss);
        options.settings.Set("touchControls", std::string(c.touchControls));
        Engine engine(options);
        RegisterScenes(engine.scenes());
        engine.prefs().SetInt(PrefKeys::HintSeenFreeMode, 1);
        GameConstants::currentMode = 1;
        engine.LoadScene("_GamePlay");
        for (int i = 0; i < 2; ++i) engine.Frame(1.0 / 60);
        EXPECT_TRUE(engine.playerInput().touchControlsShown());
        engine.input().SetKey("Up", true);
        for (int i = 0; i < 186; ++i) engine.Frame(1.0 / 60);  // 3.1 s of driving by keys
        engine.input().SetKey("Up", false);
        EXPECT_EQ(engine.playerInput().touchControlsShown(), std::string(c.touchControls) == "always");
        engine.input().PointerTap({640, 200});  // a tap on the road brings them back
        engine.Frame(1.0 / 60);
        EXPECT_TRUE(engine.playerInput().touchControlsShown());
        engine.input().SetFocus(false);
        engine.Frame(1.0 / 60);
        EXPECT_EQ(engine.Find("Canvas/pauseScreen")->activeInHierarchy(), c.pauseOnFocusLoss);
    }
}

}  // namespace
