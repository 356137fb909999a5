#include <string>

#include "CityPlayFixture.h"
#include "platform/VehicleController.h"

namespace {

// The controls card over the pause screen, played as a player would: press a place, press the
// key; then drive with what was bound.
class RebindingTest : public CityPlayTest {
protected:
    void Tap(const char* key) {
        engine.input().TapKey(key);
        Steps(1);
    }
    float Speed() { return Taxi().GetComponent<VehicleController>()->speed(); }
    std::string Caption(const std::string& place) { return TextOf("btn.Rebind." + place + "/caption"); }
    std::string Status() { return TextOf("bindingStatus"); }
    void OpenCard() {
        Play(1);
        Click("btn.Pause");
        Click("pauseScreen/btn.ShowControls");
        ASSERT_TRUE(Active("controlsCard"));
    }
    void Rebind(const std::string& place, const char* key) {
        Click("btn.Rebind." + place);
        Steps(1);
        Tap(key);
    }
    void BackToTheRoad() {
        Click("btn.CloseControls");
        Click("pauseScreen/btn.Resume");
        Steps(2);
    }
    // Holds `key` for a second from a standstill; the speed reached.
    float DriveWith(const char* key) {
        SecondsUntil([&] { return std::abs(Speed()) < 0.01f; });
        engine.input().SetKey(key, true);
        StepSeconds(1);
        float reached = Speed();
        engine.input().SetKey(key, false);
        return reached;
    }
};

// What each press on the card does to the bindings, and what it says. "S" is Brake's: it moves to
// Accelerate and Brake takes the ↑ it held; the handbrake's only key is not taken from it; the
// menus' Return is no action's; Escape while the card waits keeps the place, and leaves the card
// open.
TEST_F(RebindingTest, EachPressOnThePlaceBindsSwapsOrRefusesWithAWord) {
    struct Case {
        const char* place;
        const char* key;
        const char* status;
        const char* placeShows;
        const char* otherPlace;  // another place the press changed, or kept
        const char* otherShows;
    };
    const Case cases[] = {
        {"accelerate.0", "I", "I: Accelerate", "I", "brake.0", "\u2193"},
        {"accelerate.0", "s", "S moved from Brake, which now has \u2191", "S", "brake.1", "\u2191"},
        {"pause.1", "Space", "Space is Handbrake's only key: kept there", "\u2014", "handbrake.0", "Space"},
        {"handbrake.1", "Return", "Return is kept for the menus", "\u2014", "handbrake.0", "Space"},
        {"pause.1", "PadA", "Pad A is kept for the menus", "\u2014", "pause.0", "Escape"},
        {"accelerate.2", "PadStart", "Start is kept for the menus", "D-pad \u2191", "pause.2", "Start"},
        {"pause.1", "Left", "\u2190 moves the highlight in the menus", "\u2014", "steerLeft.0", "\u2190"},
        {"steerLeft.0", "Escape", "Steer left: kept as it was", "\u2190", "steerLeft.1", "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.place) + " " + c.key);
        OpenCard();
        Click("btn.RestoreDefaults");
        Rebind(c.place, c.key);
        EXPECT_EQ(Status(), c.status);
        EXPECT_EQ(Caption(c.place), c.placeShows);
        EXPECT_EQ(Caption(c.otherPlace), c.otherShows);
        EXPECT_TRUE(Active("controlsCard")) << "the key went to the place, not to the card";
    }
}

// A rebound key drives; the key it replaced does not, anywhere; restoring the defaults gives the
// arrows back.
TEST_F(RebindingTest, AReboundKeyDrivesTheOldOneDoesNotAndTheDefaultsComeBack) {
    OpenCard();
    Rebind("accelerate.0", "I");
    BackToTheRoad();
    EXPECT_GT(DriveWith("I"), 2);
    EXPECT_LT(std::abs(DriveWith("Up")), 0.01f) << "Up was Accelerate's until it was rebound";
    EXPECT_GT(DriveWith("W"), 2) << "the other place keeps its key";

    Click("btn.Pause");
    Click("pauseScreen/btn.ShowControls");
    Click("btn.RestoreDefaults");
    EXPECT_EQ(Caption("accelerate.0"), "\u2191");
    BackToTheRoad();
    EXPECT_GT(DriveWith("Up"), 2);
    EXPECT_LT(std::abs(DriveWith("I")), 0.01f);
}

// The pause moved from Escape to P: P pauses and resumes, Escape no longer pauses a drive, but it
// still backs out of the pause screen.
TEST_F(RebindingTest, ThePauseFollowsItsKey) {
    OpenCard();
    Rebind("pause.0", "P");
    BackToTheRoad();
    Tap("Escape");
    EXPECT_FALSE(Active("pauseScreen"));
    EXPECT_EQ(engine.time().timeScale(), 1);
    Tap("P");
    EXPECT_TRUE(Active("pauseScreen"));
    Tap("P");
    EXPECT_FALSE(Active("pauseScreen"));
    Tap("P");
    Tap("Escape");
    EXPECT_FALSE(Active("pauseScreen"));
    EXPECT_EQ(engine.time().timeScale(), 1);

    // In the menus a pause key of the player's own means nothing: it backs out of no panel.
    game().LevelComplete();
    SecondsUntil([&] { return Active("levelcompleteScreen"); });
    Tap("P");
    EXPECT_EQ(engine.activeScene()->name(), "_GamePlay");
    EXPECT_TRUE(Active("levelcompleteScreen"));
}

}  // namespace
