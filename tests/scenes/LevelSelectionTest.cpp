/*
 * Drives the level selection panel through simulated presses and checks page visibility, button
 * locks, coin purchases, the stored choice and the sliding mission strip. A test first writes the
 * prefs it needs, then opens the menu and the panel, presses buttons by node name and reads back
 * nodes, prefs and the log. That order matters because the locks are expected to reflect prefs
 * stored before the panel opens. Tables of cases feed the parameterised tests, which share the
 * opening and strip helpers of one fixture. Slide tests advance the engine clock in small amounts
 * and compare positions against elapsed time.
 */
#include "MenuFixture.h"
#include "game/GameConstants.h"
#include "game/PrefKeys.h"
#include "platform/ui/UiRect.h"

namespace {

class LevelSelectionTest : public MenuTest {
protected:
    void OpenSelection() {
        OpenMenu();
        Click("btn.PlayLevelSelection");
    }
    // Reads 0 with the first page of missions in view and -2500 once the strip rests on the
    // second.
    float StripX() { return Node("missionPannel").GetComponent<UiRect>()->anchoredPosition.x; }
};

TEST_F(LevelSelectionTest, FreshInstallOpensFreeRoamAndMissionsOnly) {
    OpenSelection();
    EXPECT_TRUE(Active("modeSelectionPannel"));
    EXPECT_FALSE(Active("missionSelectionPannel"));
    EXPECT_FALSE(Active("drivingTestPannel"));
    EXPECT_TRUE(Interactable("btn.FreeModeClicked"));
    EXPECT_TRUE(Interactable("btn.MissionModeClicked"));
    EXPECT_FALSE(Active("btn.UnlockMissionMode"));
    EXPECT_FALSE(Interactable("btn.CareerModeClicked"));
    EXPECT_TRUE(Active("btn.UnlockCareerMode"));
    EXPECT_FALSE(Interactable("btn.DrivingLicenseModeClicked"));
    EXPECT_TRUE(Active("btn.UnlockDrivingtestMode"));

    Click("btn.MissionModeClicked");
    EXPECT_TRUE(Active("missionSelectionPannel"));
    EXPECT_FALSE(Active("modeSelectionPannel"));
    for (int level = 1; level <= 5; ++level) {
        // With no stored count, only mission 1 is playable; missions 2 to 5 must be disabled.
        EXPECT_EQ(Interactable("btn.MissionsPlayLevel." + std::to_string(level)), level == 1) << level;
    }
}

TEST_F(LevelSelectionTest, StoredMissionModeKeyNeverLocksMissions) {
    engine.prefs().SetInt(PrefKeys::UnlockedMissionMode, 0);
    OpenSelection();
    EXPECT_TRUE(Interactable("btn.MissionModeClicked"));
    EXPECT_FALSE(Active("btn.UnlockMissionMode"));
}

// One purchase attempt: the starting balance, whether the mode should unlock, and the balance
// expected afterwards.
struct BuyCase {
    const char* unlockButton;
    const char* modeButton;
    const char* key;
    int coins;
    bool bought;
    int coinsAfter;
};

class BuyModeTest : public LevelSelectionTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(BuyModeTest, ExactPriceBuysAndOneCoinShortOpensTheStore) {
    const BuyCase& c = GetParam();
    // The balance has to be stored before the panel opens, since the press is judged against it.
    engine.prefs().SetInt(PrefKeys::TotalCoins, c.coins);
    OpenSelection();
    Click(c.unlockButton);
    EXPECT_EQ(Pref(PrefKeys::TotalCoins), c.coinsAfter);
    EXPECT_EQ(Pref(c.key, 0), c.bought ? 1 : 0);
    EXPECT_EQ(Interactable(c.modeButton), c.bought);
    // The unlock button and the mode button swap roles: a purchase hides the first and enables the
    // second, and a refusal leaves both as they were.
    EXPECT_EQ(Active(c.unlockButton), !c.bought);
    EXPECT_EQ(Coins(), std::to_string(c.coinsAfter));
    EXPECT_EQ(Active("watchVideoStore"), !c.bought);
    EXPECT_EQ(engine.log().Contains("Sorry Insufficient Coins"), !c.bought);
}

// Career costs 500, so 500 coins leave 0 while 499 buys nothing. The driving test costs 100, so
// 120 leaves 20. A refused purchase must not touch the balance, not even a negative one: -20 stays
// -20.
INSTANTIATE_TEST_SUITE_P(
    Prices, BuyModeTest,
    ::testing::Values(BuyCase{"btn.UnlockCareerMode", "btn.CareerModeClicked", PrefKeys::UnlockedCareerMode, 500, true, 0},
                      BuyCase{"btn.UnlockCareerMode", "btn.CareerModeClicked", PrefKeys::UnlockedCareerMode, 499, false, 499},
                      BuyCase{"btn.UnlockCareerMode", "btn.CareerModeClicked", PrefKeys::UnlockedCareerMode, -20, false, -20},
                      BuyCase{"btn.UnlockDrivingtestMode", "btn.DrivingLicenseModeClicked", PrefKeys::UnlockedDrivingTestMode,
                              120, true, 20},
                      BuyCase{"btn.UnlockDrivingtestMode", "btn.DrivingLicenseModeClicked", PrefKeys::UnlockedDrivingTestMode,
                              0, false, 0}));

TEST_F(LevelSelectionTest, StoreOpenedForCoinsLeadsBackToTheShowroom) {
    OpenSelection();
    // No coins are stored, so this press cannot buy the mode and brings up the store instead.
    Click("btn.UnlockCareerMode");
    Click("btn.BacktoMM");
    EXPECT_TRUE(Active("selectionPannel"));
    EXPECT_FALSE(Active("_LSSobject"));
}

// A stored level count and how many of the page's level buttons it should enable.
struct OpenedCase {
    const char* key;
    int stored;
    const char* page;  // the mode button that opens the page
    const char* prefix;
    int buttons;
    int enabled;
};

class OpenedLevelsTest : public LevelSelectionTest, public ::testing::WithParamInterface<OpenedCase> {};

TEST_P(OpenedLevelsTest, StoredNumberEnablesThatManyButtons) {
    const OpenedCase& c = GetParam();
    engine.prefs().SetInt(c.key, c.stored);
    // The driving test page can be reached only when its mode is unlocked; the mission cases don't
    // depend on this key.
    engine.prefs().SetInt(PrefKeys::UnlockedDrivingTestMode, 1);
    OpenSelection();
    Click(c.page);
    for (int level = 1; level <= c.buttons; ++level) {
        // A level is enabled when its number is at most the expected count: with 3 stored,
        // missions 1 to 3 respond and 4 and 5 don't.
        EXPECT_EQ(Interactable(c.prefix + std::to_string(level)), level <= c.enabled) << level;
    }
}

// A stored 0 disables even mission 1, unlike a missing key, which leaves it open. A stored 9 on a
// page of three buttons enables all three and nothing more.
INSTANTIATE_TEST_SUITE_P(
    Levels, OpenedLevelsTest,
    ::testing::Values(OpenedCase{PrefKeys::UnlockedMission, 3, "btn.MissionModeClicked", "btn.MissionsPlayLevel.", 5, 3},
                      OpenedCase{PrefKeys::UnlockedMission, 0, "btn.MissionModeClicked", "btn.MissionsPlayLevel.", 5, 0},
                      OpenedCase{PrefKeys::UnlockedDrivingTest, 9, "btn.DrivingLicenseModeClicked", "btn.DrivingTestPlayLevel.", 3, 3},
                      OpenedCase{PrefKeys::UnlockedDrivingTest, 2, "btn.DrivingLicenseModeClicked", "btn.DrivingTestPlayLevel.", 3, 2}));

// Each activation of the panel shows the mode page, whichever page was left open; each page
// change keeps the header.
TEST_F(LevelSelectionTest, EachPageShowsAloneAndEveryActivationStartsOnTheModePage) {
    // Without this the driving test button would be locked and the walk could not reach that page.
    engine.prefs().SetInt(PrefKeys::UnlockedDrivingTestMode, 1);
    const char* const pages[] = {"modeSelectionPannel", "missionSelectionPannel", "drivingTestPannel"};
    struct Step {
        const char* press;
        const char* page;  // null: the panel is closed
    };
    const Step walk[] = {
        {"btn.PlayLevelSelection", "modeSelectionPannel"},
        {"btn.MissionModeClicked", "missionSelectionPannel"},
        {"btn.BacktoMM", nullptr},
        {"btn.PlayLevelSelection", "modeSelectionPannel"},
        {"btn.DrivingLicenseModeClicked", "drivingTestPannel"},
        {"btn.BacktoMM", nullptr},
        {"btn.PlayLevelSelection", "modeSelectionPannel"},
    };
    OpenMenu();
    for (const Step& step : walk) {
        SCOPED_TRACE(step.press);
        Click(step.press);
        EXPECT_EQ(Active("_LSSobject"), step.page != nullptr);
        EXPECT_TRUE(Active("headerPannel"));
        // A null page has nothing to compare, and comparing a std::string with a null pointer
        // would be undefined.
        if (!step.page) continue;
        for (const char* page : pages) EXPECT_EQ(Active(page), std::string(page) == step.page) << page;
    }
}

// The route to one play button and the mode, selections and log line it should leave behind.
struct PlayCase {
    const char* unlockKey;  // opened beforehand, or null
    const char* page;       // clicked before the play button, or null
    const char* button;
    int mode;
    int selectedMission;
    int selectedTest;
    const char* logLine;
};

class PlayChoiceTest : public LevelSelectionTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(PlayChoiceTest, ChoiceIsStoredBeforeTheLoadBegins) {
    const PlayCase& c = GetParam();
    engine.prefs().SetInt(PrefKeys::UnlockedMission, 5);
    engine.prefs().SetInt(PrefKeys::UnlockedDrivingTest, 3);
    // 7 matches no mission or test button, so a selection that still reads 7 afterwards was not
    // written by the press.
    engine.prefs().SetInt(PrefKeys::SelectedMission, 7);
    engine.prefs().SetInt(PrefKeys::SelectedDrivingTest, 7);
    if (c.unlockKey) engine.prefs().SetInt(c.unlockKey, 1);
    OpenSelection();
    if (c.page) Click(c.page);
    Click(c.button);
    EXPECT_EQ(engine.activeScene()->name(), "LoadScreen");  // the load has begun, the choice is in
    EXPECT_EQ(GameConstants::currentMode, c.mode);
    EXPECT_EQ(Pref(PrefKeys::SelectedMission), c.selectedMission);
    EXPECT_EQ(Pref(PrefKeys::SelectedDrivingTest), c.selectedTest);
    EXPECT_TRUE(engine.log().Contains(c.logLine));
    Seconds(0.5);
    EXPECT_EQ(engine.activeScene()->name(), "_GamePlay");
}

// Free roam stores mode 1, driving test 2, career 3 and missions 4. Only the last two cases change
// a selection, and each changes just its own: mission button 2 gives 2 and 7, test button 3 gives
// 7 and 3.
INSTANTIATE_TEST_SUITE_P(
    Choices, PlayChoiceTest,
    ::testing::Values(PlayCase{nullptr, nullptr, "btn.FreeModeClicked", 1, 7, 7, "FreeModeScene Load"},
                      PlayCase{PrefKeys::UnlockedCareerMode, nullptr, "btn.CareerModeClicked", 3, 7, 7, "CareerModeScene Load"},
                      PlayCase{nullptr, "btn.MissionModeClicked", "btn.MissionsPlayLevel.2", 4, 2, 7, "Mission Mode Load"},
                      PlayCase{PrefKeys::UnlockedDrivingTestMode, "btn.DrivingLicenseModeClicked", "btn.DrivingTestPlayLevel.3",
                               2, 7, 3, "Driving Test Mode Load"}));

// --- The mission strip ---

// Either way the strip passes 26 positions a tenth of a second apart, the first 0.1 s after the
// press; the arrows change with the last position, not before.
TEST_F(LevelSelectionTest, SlidesPassTwentySixPositionsATenthApart) {
    OpenSelection();
    Click("btn.MissionModeClicked");
    struct Slide {
        const char* press;
        float from, step;
        bool rightAfter, leftAfter;
    };
    // The second slide starts where the first ended, so the order of these two entries matters.
    const Slide slides[] = {{"btn.MissionMoveRight", 0, -100, false, true}, {"btn.MissionMoveLeft", -2500, 100, true, false}};
    for (const Slide& s : slides) {
        SCOPED_TRACE(s.press);
        const bool rightBefore = Interactable("btn.MissionMoveRight"), leftBefore = Interactable("btn.MissionMoveLeft");
        Click(s.press);
        std::vector<std::pair<double, float>> seen;  // when, where
        double start = engine.time().time();
        for (int frame = 0; frame < 200; ++frame) {
            Frames(1);
            double t = engine.time().time() - start;
            // The first position equals the one the strip already rests at, so it can't be noticed
            // as a change and is taken by time instead. The 1e-9 absorbs rounding in the clock;
            // later positions are found by comparing with the last one seen.
            bool moved = seen.empty() ? t >= 0.1 - 1e-9 : StripX() != seen.back().second;
            if (!moved) continue;
            seen.emplace_back(t, StripX());
            bool last = seen.size() == 26;
            EXPECT_EQ(Interactable("btn.MissionMoveRight"), last ? s.rightAfter : rightBefore) << seen.size();
            EXPECT_EQ(Interactable("btn.MissionMoveLeft"), last ? s.leftAfter : leftBefore) << seen.size();
        }
        ASSERT_EQ(seen.size(), 26u);
        for (std::size_t k = 0; k < seen.size(); ++k) {
            // For k = 0 the time is 0.1 s, and for k = 25 it is 2.6 s. The tolerance allows for
            // positions being noticed only on frame boundaries.
            EXPECT_NEAR(seen[k].first, 0.1 * static_cast<double>(k + 1), 1.5 * kStep) << k;
            // The 26 positions span 25 steps: 0 - 25 * 100 = -2500 going right, and -2500 + 25 *
            // 100 = 0 coming back.
            EXPECT_FLOAT_EQ(seen[k].second, s.from + s.step * static_cast<float>(k)) << k;
        }
        if (s.step < 0) {
            // The mission 4 button sits on the second page, now in view.
            EXPECT_NEAR(UiRect::RectOf(Node("btn.MissionsPlayLevel.4")).center().x, 640 - 165, 1);
            EXPECT_NEAR(UiRect::RectOf(Node("btn.MissionsPlayLevel.1")).center().x, 640 - 330 - 2500, 1);
        }
    }
}

TEST_F(LevelSelectionTest, OverlappingSlidesStillEndOnTheSecondPage) {
    OpenSelection();
    Click("btn.MissionModeClicked");
    Click("btn.MissionMoveRight");
    // Long enough for roughly three positions of the first slide, so the second press lands in the
    // middle of it.
    Seconds(0.35);
    Click("btn.MissionMoveRight");  // the arrow stays pressable while the strip moves
    Seconds(0.5);
    float x = StripX();
    // After about 0.85 s the first slide is near -700 and the second near -400, so the strip is
    // past -300 whichever wrote last.
    EXPECT_LT(x, -300);  // the first slide is ahead; its writes and the second's alternate
    // A slide takes about 2.6 s, so both have finished by the end of this wait.
    Seconds(3);
    EXPECT_FLOAT_EQ(StripX(), -2500);
    EXPECT_FALSE(Interactable("btn.MissionMoveRight"));
}

}  // namespace
