// What the game tells a player: the first-time hint of each mode, the controls card, why XP went,
// what a level paid, which levels are locked or won, and where the passenger is going.
#include <functional>

#include "CityPlayFixture.h"
#include "MenuFixture.h"
#include "game/ModeHint.h"
#include "game/PrefKeys.h"
#include "menus/LevelBadge.h"
#include "platform/MapMarker.h"
#include "platform/WaypointMover.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/GameHooks.h"
#include "world/FigureModel.h"

namespace {

// The game-play scene one physics step a frame, with the player's taxi placed by hand.
class GuidanceTest : public CityPlayTest {
protected:
    bool HintShows() { return Active("hintScreen"); }
    // The objective screen's OK, once its text has been revealed and the button shows.
    void PressOk() {
        // The button is absent while the text is still being revealed, so the click has to wait
        // for it; the 20 bounds that wait.
        SecondsUntil([&] { return Active("btn.OK_ButtonPressed"); }, 20);
        Click("btn.OK_ButtonPressed");
    }
    std::string Summary(const char* screen) { return TextOf(std::string(screen) + "/levelSummary"); }
};

// --- The first-time hint ---

TEST_F(GuidanceTest, EachModesHintShowsOnceOverAStandingGameAndTheTimeRunsAgainAfterIt) {
    struct Case {
        int mode;
        const char* title;
        const char* says;
        const char* key;
    };
    const Case cases[] = {{1, "Free roam", "glowing bay until the bar fills", PrefKeys::HintSeenFreeMode},
                          {3, "Career", "before the clock", PrefKeys::HintSeenCareerMode},
                          {4, "Missions", "pizza order on the phone", PrefKeys::HintSeenMissionMode},
                          {2, "Licence test", "single cone", PrefKeys::HintSeenDrivingMode}};
    MarkHintsSeen(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Play(c.mode);
        ASSERT_TRUE(HintShows());
        EXPECT_EQ(TextOf("hintTitle"), c.title);
        EXPECT_NE(TextOf("hintText").find(c.says), std::string::npos) << TextOf("hintText");
        EXPECT_EQ(engine.time().effectiveTimeScale(), 0);
        EXPECT_EQ(engine.time().timeScale(), 1) << "the rules' scale is left as the level set it";
        // Nothing moves while it shows, however long the player reads.
        double gameTime = engine.time().time();
        float timeLeft = timer().timeVal;
        Seconds(10);
        EXPECT_EQ(engine.time().time(), gameTime);
        EXPECT_EQ(timer().timeVal, timeLeft);
        EXPECT_TRUE(HintShows());
        EXPECT_EQ(Pref(c.key, 0), 0);

        engine.input().TapKey("X");
        Steps(1);
        EXPECT_FALSE(HintShows());
        EXPECT_EQ(engine.time().timeScale(), 1);
        EXPECT_EQ(Pref(c.key, 0), 1);
        Steps(1);
        EXPECT_GT(engine.time().time(), gameTime);

        // The level started again: no hint.
        Play(c.mode);
        EXPECT_FALSE(HintShows());
        EXPECT_EQ(engine.time().timeScale(), 1);
    }
}

TEST_F(GuidanceTest, TheHintClosesOnAKeyAPadButtonATapOrItsButtonAndOnlyThen) {
    MarkHintsSeen(false);
    // The presses are stored as functions because every pass loads the scene anew: a press has to
    // act on the scene of its own pass, after the hint has opened.
    const std::function<void()> presses[] = {
        [&] { engine.input().TapKey("Return"); },
        [&] { engine.input().TapKey("PadA"); },
        [&] { engine.input().PointerTap({200, 650}); },  // anywhere on the card's shade
        [&] { Click("btn.DismissHint"); },
    };
    for (std::size_t i = 0; i < std::size(presses); ++i) {
        SCOPED_TRACE(i);
        // Needed in every pass, since the pass before ended with the free-roam hint marked as seen
        // and Play(1) would then open no card.
        MarkHintsSeen(false);
        Play(1);
        // Thirty steps without input show that the card does not go away by itself.
        Steps(30);
        ASSERT_TRUE(HintShows());
        presses[i]();
        Steps(1);
        EXPECT_FALSE(HintShows());
        EXPECT_EQ(engine.time().timeScale(), 1);
        EXPECT_EQ(Pref(PrefKeys::HintSeenFreeMode, 0), 1);
        // The tap that closed the card did not reach the pause button or anything under it.
        EXPECT_FALSE(Active("pauseScreen"));
    }
}

TEST_F(GuidanceTest, AMissionsCallWaitsForItsHintThenRingsOnTime) {
    MarkHintsSeen(false);
    engine.prefs().SetInt(PrefKeys::SelectedMission, 2);
    Play(4);
    ASSERT_TRUE(HintShows());
    // Five seconds are more than the two of ringing, so a call that did not wait for the hint
    // would have put up its text by now.
    Seconds(5);
    EXPECT_EQ(TextOf("callText"), "");  // the call's two seconds of ringing have not begun
    Click("btn.DismissHint");
    // The timeline starts at the closing of the hint, not at the loading of the scene. One frame
    // on either side of 2 s pins the moment the first line of the call appears.
    Begin();
    At(2 - kFrame);
    EXPECT_EQ(TextOf("callText"), "");
    At(2 + kFrame);
    EXPECT_EQ(TextOf("callText"), GameConstants::conversation[0]);
}

TEST_F(GuidanceTest, TheHintStopsTimeOverTheRulesScaleAndLeavesThatScaleAsTheRulesSetIt) {
    Play(1);
    ModeHint& hint = *Node("modeHint").GetComponent<ModeHint>();
    engine.time().SetTimeScale(Time::kPaused);
    hint.Show(GameMode::CareerMode);
    EXPECT_EQ(engine.time().effectiveTimeScale(), 0);
    EXPECT_EQ(engine.time().timeScale(), Time::kPaused);
    hint.Show(GameMode::CareerMode);  // shown twice: one stop, which one dismissal releases
    hint.DismissHint();
    EXPECT_EQ(engine.time().effectiveTimeScale(), Time::kPaused);
    EXPECT_FALSE(engine.time().stops().any());
}

// --- The controls card ---

TEST_F(GuidanceTest, ThePauseScreenOpensAndClosesTheControlsCard) {
    Play(1);
    Click("btn.Pause");
    EXPECT_FALSE(Active("controlsCard"));
    Click("pauseScreen/btn.ShowControls");
    ASSERT_TRUE(Active("controlsCard"));
    EXPECT_EQ(TextOf("binding.handbrake/btn.Rebind.handbrake.0/caption"), "Space") << "the card lists what is bound";
    Click("btn.CloseControls");
    EXPECT_FALSE(Active("controlsCard"));
    EXPECT_TRUE(Active("pauseScreen"));  // back where it was opened
}

// Gives the menu tests of this group a name of their own: they run on the menu's fixture, the
// others on the game-play scene.
class GuidanceMenuTest : public MenuTest {};

TEST_F(GuidanceMenuTest, TheSettingsOpenAndCloseTheControlsCard) {
    OpenMenu();
    Click("btn.Settings");
    Click("settingsPannel/settingsCard/btn.ShowControls");
    ASSERT_TRUE(Active("controlsCard"));
    Click("btn.CloseControls");
    EXPECT_FALSE(Active("controlsCard"));
    EXPECT_TRUE(Active("settingsPannel"));
}

// --- Why XP went ---

TEST_F(GuidanceTest, AFailedLevelSaysWhyItsXpWentAndOnlyWhenItWent) {
    struct Case {
        int xp;
        const char* reason;
    };
    // A failed level costs 200 XP, but only a player who has them pays. With 250 stored the reason
    // is shown; 199 is one short, so nothing goes and the reason stays empty.
    for (Case c : {Case{250, "-200 XP: level failed"}, Case{199, ""}}) {
        SCOPED_TRACE(c.xp);
        engine.prefs().SetInt(PrefKeys::TotalXP, c.xp);
        Play(1);
        game().LevelFailed();
        // Marks the failure as second 0. The loss label shows from 0.5 s to 1.7 s of game time,
        // and the checks stand one frame before and one frame after either edge.
        Begin();
        At(0.5 - kFrame);
        EXPECT_FALSE(Active("XP/xpLoss/xpLossReason"));
        At(0.5 + kFrame);
        // The label opens in both cases; only its text tells whether XP went.
        EXPECT_TRUE(Active("XP/xpLoss/xpLossReason"));
        EXPECT_EQ(TextOf("XP/xpLoss/xpLossReason"), c.reason);
        At(1.7 - kFrame);
        EXPECT_TRUE(Active("XP/xpLoss/xpLossReason"));
        At(1.7 + kFrame);
        EXPECT_FALSE(Active("XP/xpLoss/xpLossReason"));  // gone with the loss label
    }
}

TEST_F(GuidanceTest, TouchingACarSaysFiftyXpWentOnlyWhenFiftyWereThere) {
    // 50 is the smallest total the fine can be taken from, and 49 the largest that escapes it.
    for (int xp : {50, 49}) {
        SCOPED_TRACE(xp);
        engine.prefs().SetInt(PrefKeys::TotalXP, xp);
        GameConstants::currentMode = 1;
        engine.LoadScene("_GamePlay");
        Steps(1);
        SceneNode& car = *engine.FindAllWithTag("Traffic")[0];
        WaypointMover& mover = *car.GetComponent<WaypointMover>();
        // The taxi drives into the car from behind: a fine of the player's own doing.
        TeleportPlayer(car);
        SceneNode& taxi = *engine.FindAllWithTag("Player")[0];
        // The taxi starts 5.9 units behind the car on the car's own line and moves 8 units a
        // second faster than it, so the gap between their centres can close by up to 4 units in
        // the half second allowed below.
        taxi.SetPosition(car.position() - mover.heading() * 5.9f);
        taxi.GetComponent<Rigidbody>()->SetVelocity(mover.heading() * (mover.speed() + 8));
        // The car pausing is the sign that the taxi has touched it.
        SecondsUntil([&] { return mover.paused(); }, 0.5);
        // Long enough to get past the half second after which the loss label opened in the
        // failed-level test above, and short enough not to reach its end.
        StepSeconds(0.6);
        if (xp == 50) {
            EXPECT_TRUE(Active("XP/xpLoss/xpLossReason"));
            EXPECT_EQ(TextOf("XP/xpLoss/xpLossReason"), "-50 XP: you hit a car");
        } else {
            EXPECT_FALSE(Active("XP/xpLoss"));  // nothing taken: no loss, no reason
            EXPECT_EQ(TextOf("XP/xpLoss/xpLossReason"), "");
        }
    }
}

// --- What a level paid ---

TEST_F(GuidanceTest, ACompletedMissionSumsUpItsRewardsAndTheTimeLeftWithLateRewardsIncluded) {
    engine.prefs().SetInt(PrefKeys::SelectedMission, 1);
    Play(4);
    // Ends the phone call, after which the mission can be driven.
    Click("btn.OkGotIt");
    Steps(1);
    ParkOn(PartOf(Node("missions/mission.1/stop.1"), FigurePart::Zone));
    SecondsUntil([&] { return Active("levelcompleteScreen"); });
    // The wait above can also end by running out, so the screen is asserted before its text and
    // the clock are read.
    ASSERT_TRUE(Active("levelcompleteScreen"));
    // The summary gives whole seconds, rounded down: 83.7 s left would read as 83. The countdown
    // stops when the screen opens, so the value can still be used for the second summary below.
    int secondsLeft = static_cast<int>(timer().timeVal);
    EXPECT_GT(secondsLeft, 0);
    EXPECT_EQ(Summary("levelcompleteScreen"), "Earned: 100 coins \u00b7 300 XP\nTime left: " + std::to_string(secondsLeft) + " s");
    EXPECT_EQ(Pref(PrefKeys::TotalCoins), 100);
    EXPECT_EQ(Pref(PrefKeys::TotalXP), 300);
    // A reward that comes after the screen opened is counted in.
    game().AddXP(40);
    // One frame for the summary to be written again: 300 + 40 gives 340 XP, while coins and time
    // left stay as they were.
    Steps(1);
    EXPECT_EQ(Summary("levelcompleteScreen"), "Earned: 100 coins \u00b7 340 XP\nTime left: " + std::to_string(secondsLeft) + " s");
}

TEST_F(GuidanceTest, ACompletedTestSumsUpItsRewardsWithoutAClock) {
    engine.prefs().SetInt(PrefKeys::SelectedDrivingTest, 1);
    Play(2);
    ParkOn(*Node("drivingTests/test.1").Find("goal"));
    SecondsUntil([&] { return Active("levelcompleteScreen"); });
    ASSERT_TRUE(Active("levelcompleteScreen"));
    // The whole text is compared, so a line with the time left would fail this: a driving test has
    // no countdown to report.
    EXPECT_EQ(Summary("levelcompleteScreen"), "Earned: 350 coins \u00b7 500 XP");  // 250 + 100 for test 1
    EXPECT_EQ(Pref(PrefKeys::TotalCoins), 350);
}

TEST_F(GuidanceTest, ACareerThatRanOutSumsUpWhatItsDropOffsPaid) {
    Play(3);
    ParkOn(PartOf(Node("Customer"), FigurePart::Zone));
    SecondsUntil([&] { return engine.Find("Destination") != nullptr; });
    ParkOn(PartOf(Node("Destination"), FigurePart::Zone));
    SecondsUntil([&] { return Active("objectiveScreen"); });
    PressOk();
    int coins = Pref(PrefKeys::TotalCoins);
    ASSERT_GE(coins, 50);
    SecondsUntil([&] { return Active("levelfailScreen"); }, 130);
    ASSERT_TRUE(Active("levelfailScreen"));
    // The career's line of the personal bests: the run's one delivery, the first best.
    EXPECT_EQ(Summary("levelfailScreen"), "Earned: " + std::to_string(coins) + " coins \u00b7 200 XP\nPassengers 1 \u00b7 New best!");
}

// --- Where the passenger is going ---

TEST_F(GuidanceTest, TheDestinationLineNamesThePlaceAndCountsDownTheMetresAsTheTaxiDrivesUp) {
    Play(1);
    EXPECT_FALSE(Active("destinationDisplay"));  // nobody on board yet
    ParkOn(PartOf(Node("Customer"), FigurePart::Zone));
    Steps(101);
    EXPECT_FALSE(Active("destinationDisplay"));  // boarding
    PressOk();  // the next-delivery message stands over it
    Steps(1);
    ASSERT_TRUE(Active("destinationDisplay"));
    SceneNode& destination = Node("Destination");
    std::string place = destination.GetComponent<MapMarker>()->label;
    ASSERT_FALSE(place.empty());
    // Checks that the line starts with the place's name and returns the number after it. The
    // separator is 4 bytes long, because the middle dot takes two bytes in UTF-8 and has a space
    // on either side; stoi stops at the first character after the digits.
    auto metres = [&] {
        std::string text = TextOf("destinationText");
        EXPECT_EQ(text.rfind(place + " \u00b7 ", 0), 0u) << text;
        return std::stoi(text.substr(place.size() + 4));
    };
    // Both positions are taken before the taxi is moved. The distance is measured on the ground,
    // without the height.
    Vec3 zone = PartOf(destination, FigurePart::Zone).position(), from = Taxi().position();
    float straight = std::hypot(zone.x - from.x, zone.z - from.z);
    int far = metres();
    // The number shown may differ from the straight line by 5 metres, with a little extra for
    // float rounding.
    EXPECT_NEAR(far, straight, 5.01);
    // Half way there.
    SceneNode& halfway = Node("GameController").parent()->AddChild("halfway");
    // The midpoint halves both differences, and with them the distance: from x 10 to x 40 it lies
    // at 25, 15 away instead of 30. The helper node is there because TeleportPlayer takes a node
    // to go to.
    halfway.SetPosition({(zone.x + from.x) / 2, 0, (zone.z + from.z) / 2});
    TeleportPlayer(halfway);
    Steps(1);
    int half = metres();
    // Two checks: the number went down at all, and it went down to about half.
    EXPECT_LT(half, far);
    EXPECT_NEAR(half, straight / 2, 5.01);
    // Covered by the pause screen, the line hides.
    Click("btn.Pause");
    Steps(1);
    EXPECT_FALSE(Active("destinationDisplay"));
}

TEST_F(GuidanceTest, AMissionsStopsAreNamedOnceTheCallEnds) {
    engine.prefs().SetInt(PrefKeys::SelectedMission, 2);
    Play(4);
    EXPECT_FALSE(Active("destinationDisplay"));  // the call is on
    Click("btn.OkGotIt");
    Steps(1);
    ASSERT_TRUE(Active("destinationDisplay"));
    // Stop 1 of mission 2 is at the DownTown place's block, on its south side, ...
    EXPECT_EQ(TextOf("destinationText").rfind("DownTown Street No# 4 \u00b7 ", 0), 0u) << TextOf("destinationText");
    // ... stop 2 on the block's west side, which no place names.
    EXPECT_EQ(Node("missions/mission.2/stop.2").GetComponent<MapMarker>()->label, "West side of block C3");
}

TEST_F(GuidanceTest, ATestsGoalGetsNoDestinationLine) {
    Play(2);
    // The objective screen has to be closed first. A screen standing over the game could hide the
    // line by itself, and then its absence would say nothing about the driving test.
    PressOk();
    Steps(1);
    EXPECT_FALSE(Active("destinationDisplay"));
}

// --- Locks and ticks ---

TEST_F(GuidanceMenuTest, LevelButtonsShowALockWhenClosedAndATickWhenWon) {
    using Mark = LevelBadge::Mark;
    // The stored number is the highest level open to the player: levels below it are won, the
    // level itself is open, and those above it are locked.
    struct Case {
        int unlocked;
        std::vector<Mark> missions;  // missions 1 to 5
    };
    // With 3 stored, levels 1 and 2 are won, 3 is open, 4 and 5 are locked. 6 is one past the last
    // mission and means that all five are won; 0 leaves even the first one locked.
    const Case cases[] = {
        {1, {Mark::Open, Mark::Locked, Mark::Locked, Mark::Locked, Mark::Locked}},
        {3, {Mark::Won, Mark::Won, Mark::Open, Mark::Locked, Mark::Locked}},
        {6, {Mark::Won, Mark::Won, Mark::Won, Mark::Won, Mark::Won}},
        {0, {Mark::Locked, Mark::Locked, Mark::Locked, Mark::Locked, Mark::Locked}},
    };
    OpenMenu();
    // The two modes are unlocked so that their own buttons can lead on to the level buttons.
    engine.prefs().SetInt(PrefKeys::UnlockedCareerMode, 1);
    engine.prefs().SetInt(PrefKeys::UnlockedDrivingTestMode, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unlocked);
        // The menu is opened once, before the loop, so the badges have to follow the newly stored
        // numbers without a reload of the scene.
        engine.prefs().SetInt(PrefKeys::UnlockedMission, c.unlocked);
        engine.prefs().SetInt(PrefKeys::UnlockedDrivingTest, c.unlocked);
        Click("btn.PlayLevelSelection");
        Click("btn.MissionModeClicked");
        for (int level = 1; level <= 5; ++level) {
            std::string button = "btn.MissionsPlayLevel." + std::to_string(level);
            Mark mark = c.missions[static_cast<std::size_t>(level - 1)];
            // An open level shows neither badge, which is why lock and tick are checked
            // separately.
            EXPECT_EQ(Active(button + "/lockBadge"), mark == Mark::Locked) << button;
            EXPECT_EQ(Active(button + "/wonBadge"), mark == Mark::Won) << button;
            EXPECT_EQ(Interactable(button), mark != Mark::Locked) << button;  // the lock agrees with the button
        }
        Click("btn.BacktoMM");
        Click("btn.PlayLevelSelection");
        Click("btn.DrivingLicenseModeClicked");
        // The three tests use the first three marks of the same row: with 3 stored, tests 1 and 2
        // are won and test 3 is open.
        for (int level = 1; level <= 3; ++level) {
            std::string button = "btn.DrivingTestPlayLevel." + std::to_string(level);
            Mark mark = c.missions[static_cast<std::size_t>(level - 1)];
            EXPECT_EQ(Active(button + "/lockBadge"), mark == Mark::Locked) << button;
            EXPECT_EQ(Active(button + "/wonBadge"), mark == Mark::Won) << button;
        }
        Click("btn.BacktoMM");
    }
}

}  // namespace
