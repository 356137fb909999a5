// Personal bests and the ghost in the main menu: the level buttons show each level's best time,
// and the settings card's Ghost switch keeps its choice in the prefs.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "game/PersonalBests.h"

namespace {

class BestsMenuTest : public MenuTest {};

TEST_F(BestsMenuTest, TheLevelButtonsShowTheirBestOnceTheyHaveOne) {
    engine.prefs().SetInt(PrefKeys::UnlockedDrivingTestMode, 1);
    engine.prefs().SetInt(PrefKeys::BestTimeMission(2), 41'560);
    engine.prefs().SetInt(PrefKeys::BestTimeDrivingTest(3), 95'049);
    engine.prefs().SetInt(PrefKeys::BestTimeDrivingTest(1), -1);  // no time: no best
    OpenMenu();
    Click("btn.PlayLevelSelection");
    Click("btn.MissionModeClicked");
    EXPECT_FALSE(Active("btn.MissionsPlayLevel.1/bestTime"));
    EXPECT_TRUE(Active("btn.MissionsPlayLevel.2/bestTime"));
    EXPECT_EQ(TextOf("btn.MissionsPlayLevel.2/bestTime"), "Best 41.6 s");
    EXPECT_FALSE(Active("btn.MissionsPlayLevel.5/bestTime"));
    Click("btn.BacktoMM");
    Click("btn.PlayLevelSelection");
    Click("btn.DrivingLicenseModeClicked");
    EXPECT_FALSE(Active("btn.DrivingTestPlayLevel.1/bestTime"));
    EXPECT_FALSE(Active("btn.DrivingTestPlayLevel.2/bestTime"));
    EXPECT_EQ(TextOf("btn.DrivingTestPlayLevel.3/bestTime"), "Best 95.0 s");
    // A best set since the page last opened shows the next time it opens.
    engine.prefs().SetInt(PrefKeys::BestTimeDrivingTest(2), 60'000);
    Click("btn.BacktoMM");
    Click("btn.PlayLevelSelection");
    Click("btn.DrivingLicenseModeClicked");
    EXPECT_EQ(TextOf("btn.DrivingTestPlayLevel.2/bestTime"), "Best 60.0 s");
}

TEST_F(BestsMenuTest, TheGhostSwitchIsOnAtFirstAndKeepsItsChoice) {
    OpenMenu();
    Click("btn.Settings");
    EXPECT_TRUE(Active("ghostPannel/btn.GhostOff"));  // the "on" look, whose press turns the ghost off
    EXPECT_FALSE(Active("ghostPannel/btn.GhostOn"));
    Click("btn.GhostOff");
    EXPECT_EQ(Pref(PrefKeys::Ghost), 0);
    EXPECT_TRUE(Active("ghostPannel/btn.GhostOn"));
    Click("btn.CloseSettings");
    Click("btn.Settings");
    EXPECT_TRUE(Active("ghostPannel/btn.GhostOn"));
    Click("btn.GhostOn");
    EXPECT_EQ(Pref(PrefKeys::Ghost), 1);
    EXPECT_TRUE(Active("ghostPannel/btn.GhostOff"));
}

}  // namespace
