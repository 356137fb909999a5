#include "GamePlayFixture.h"
#include "game/PrefKeys.h"
#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "sound/SoundManager.h"

namespace {

struct ModeCase {
    int currentMode;
    GameMode mode;
    bool trafficOn;
    float farClip;
    bool callOn;   // the phone call instead of the driving view
    bool timerOn;  // a career passenger's or a mission's countdown
};

class ModeMappingTest : public GamePlayTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeMappingTest, ChosenModePreparesTheScene) {
    const ModeCase& m = GetParam();
    GameConstants::currentMode = m.currentMode;
    engine.LoadScene("_GamePlay");
    EXPECT_EQ(engine.time().timeScale(), 1.0);
    EXPECT_EQ(game().currentMode, m.mode);
    EXPECT_EQ(Active("traffic"), m.trafficOn);
    EXPECT_EQ(Active("waypointSystem"), m.trafficOn);
    EXPECT_EQ(Active("map"), m.trafficOn);  // switched off in a test until the first frame
    EXPECT_FLOAT_EQ(Camera::main(engine)->farClipPlane, m.farClip);
    Frames(1);
    EXPECT_TRUE(Active("map"));
    EXPECT_EQ(Active("Canvas/ConversationPanelWindow"), m.callOn);
    EXPECT_EQ(Active("Canvas/BikeControlBtns"), !m.callOn);
    EXPECT_EQ(Active("Canvas/citymap"), !m.callOn);
    EXPECT_EQ(Active("callingScene"), m.callOn);
    EXPECT_EQ(Active("Canvas/timerDisplay"), m.timerOn);
    EXPECT_EQ(engine.display().sleepTimeout(), Display::kNeverSleep);
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeMappingTest,
                         ::testing::Values(ModeCase{1, GameMode::FreeMode, true, 1000, false, false},
                                           ModeCase{2, GameMode::DrivingMode, false, 300, false, false},
                                           ModeCase{3, GameMode::CareerMode, true, 1000, false, true},
                                           ModeCase{4, GameMode::MissionMode, true, 1000, true, true},
                                           ModeCase{9, GameMode::FreeMode, true, 1000, false, false}));

class LevelFlowTest : public GamePlayTest {};

TEST_F(LevelFlowTest, FreshInstallReadsItsDefaults) {
    GamePlayScript& g = Start(1);
    EXPECT_EQ(g.selectedMissionPref, 1);
    EXPECT_EQ(g.unlockedMissionPref, 1);
    EXPECT_EQ(g.selectedDrivingTestPref, 1);
    EXPECT_EQ(g.unlockedDrivingTestPref, 1);
    Seconds(0.1);
    EXPECT_EQ(TextOf("Canvas/Coins/coinsTotal"), "0");
    EXPECT_EQ(TextOf("Canvas/XP/xpTotal"), "0");
    EXPECT_EQ(GameConstants::_RateUs, "https://play.google.com/store/apps/details?id=com.pizzacab.taxi");
}

TEST_F(LevelFlowTest, PauseCrawlsAndResumeRuns) {
    Start(1);
    SoundManager::PlayMusic(game().gpSound);
    Click("Canvas/gpButtons/btn.Pause");
    EXPECT_EQ(engine.time().timeScale(), 0.00001);
    EXPECT_TRUE(Active("Canvas/pauseScreen"));
    EXPECT_TRUE(SoundManager::musicAudio.begin()->second.paused);
    Click("Canvas/pauseScreen/btn.Resume");
    EXPECT_EQ(engine.time().timeScale(), 1.0);
    EXPECT_FALSE(Active("Canvas/pauseScreen"));
    EXPECT_FALSE(SoundManager::musicAudio.begin()->second.paused);
}

TEST_F(LevelFlowTest, FailedLevelTakesXpOnlyWhenStoredStopsTimeAndSilencesTheFailSound) {
    engine.prefs().SetInt(PrefKeys::TotalXP, 250);
    Start(3);
    game().LevelFailed();
    EXPECT_EQ(Pref(PrefKeys::TotalXP), 50);
    EXPECT_FALSE(Active("Canvas/gpButtons"));
    Seconds(1.9);
    EXPECT_FALSE(Active("Canvas/levelfailScreen"));
    EXPECT_EQ(engine.time().timeScale(), 1.0);
    Seconds(0.1);
    EXPECT_TRUE(Active("Canvas/levelfailScreen"));
    EXPECT_EQ(engine.time().timeScale(), 0.0);
    EXPECT_TRUE(engine.audio().paused());
    Audio* failSound = SoundManager::GetSoundAudio(game().levelfailedSound);
    ASSERT_NE(failSound, nullptr);
    Seconds(1);
    EXPECT_TRUE(failSound->audioSource->isPlaying());
    EXPECT_EQ(failSound->audioSource->time(), 0.0);  // held silent by the global pause

    game().LevelFailed();  // a second failure with 50 XP left takes nothing
    EXPECT_EQ(Pref(PrefKeys::TotalXP), 50);

    Click("Canvas/levelfailScreen/btn.Restart");
    EXPECT_FALSE(engine.audio().paused());
    EXPECT_EQ(engine.time().timeScale(), 1.0);
    Seconds(0.3);
    EXPECT_EQ(engine.activeScene()->name(), "_GamePlay");
    EXPECT_EQ(game().currentMode, GameMode::CareerMode);  // the same mode again
    EXPECT_FALSE(Active("Canvas/levelfailScreen"));
}

TEST_F(LevelFlowTest, HomeRestoresTimeAndSoundAndMarksTheAdSpot) {
    Start(1);
    game().LevelFailed();
    Seconds(2.1);
    Click("Canvas/levelfailScreen/btn.Home");
    EXPECT_EQ(engine.time().timeScale(), 1.0);
    EXPECT_FALSE(engine.audio().paused());
    EXPECT_EQ(Pref(PrefKeys::AdsShow), 1);
    EXPECT_EQ(engine.activeScene()->name(), "LoadScreen");
    Seconds(0.5);
    EXPECT_EQ(engine.activeScene()->name(), "_MainMenu");
}

struct CompleteCase {
    int currentMode;
    int number;          // the selected test or mission
    int unlockedBefore;
    const char* licence;  // shown for 3 s in a test
    int coins;
    int unlockedAfter;
    bool nextButton;
    double seconds;      // until the level-complete screen shows
};

class LevelCompleteTest : public GamePlayTest, public ::testing::WithParamInterface<CompleteCase> {};

TEST_P(LevelCompleteTest, SequenceAwardsUnlocksAndShowsTheScreen) {
    const CompleteCase& c = GetParam();
    const char* selected = c.currentMode == 2 ? PrefKeys::SelectedDrivingTest : PrefKeys::SelectedMission;
    const char* unlocked = c.currentMode == 2 ? PrefKeys::UnlockedDrivingTest : PrefKeys::UnlockedMission;
    engine.prefs().SetInt(selected, c.number);
    engine.prefs().SetInt(unlocked, c.unlockedBefore);
    Start(c.currentMode);
    if (c.currentMode == 4) game().OkGotIt();
    game().LevelComplete();
    Frames(1);
    if (*c.licence) {
        EXPECT_TRUE(Active(std::string("Canvas/") + c.licence));
    }
    Seconds(c.seconds - 0.05);
    EXPECT_FALSE(Active("Canvas/levelcompleteScreen"));
    EXPECT_EQ(Pref(PrefKeys::TotalCoins, 0), 0);
    Seconds(0.05);
    EXPECT_TRUE(Active("Canvas/levelcompleteScreen"));
    EXPECT_EQ(engine.time().timeScale(), 1.0);  // play goes on behind it
    for (const char* l : {"beginnerDrivingLicense", "advanceDrivingLicense", "proDrivingLicense"}) {
        EXPECT_FALSE(Active(std::string("Canvas/") + l));
    }
    EXPECT_EQ(Pref(PrefKeys::TotalCoins, 0), c.coins);
    EXPECT_EQ(Pref(unlocked), c.unlockedAfter);
    EXPECT_EQ(Active("Canvas/levelcompleteScreen/btn.NextLevel"), c.nextButton);
    EXPECT_NE(SoundManager::GetSoundAudio(game().levelcompleteSound), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelCompleteTest,
                         ::testing::Values(CompleteCase{2, 1, 1, "beginnerDrivingLicense", 100, 2, true, 5},
                                           CompleteCase{2, 2, 3, "advanceDrivingLicense", 200, 3, true, 5},
                                           CompleteCase{2, 3, 3, "proDrivingLicense", 300, 4, false, 5},
                                           CompleteCase{4, 3, 3, "", 300, 4, true, 2},
                                           CompleteCase{4, 2, 4, "", 200, 4, true, 2},
                                           CompleteCase{4, 5, 5, "", 500, 6, true, 2},
                                           CompleteCase{1, 1, 1, "", 0, 1, true, 2},
                                           CompleteCase{3, 1, 1, "", 0, 1, true, 2}));

struct NextCase {
    int currentMode;
    int number;
    const char* scene;  // where NextLevel leads
    int numberAfter;
};

class NextLevelTest : public GamePlayTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextLevelTest, NextLevelGoesOnOrBackToTheMenu) {
    const NextCase& c = GetParam();
    const char* key = c.currentMode == 2 ? PrefKeys::SelectedDrivingTest : PrefKeys::SelectedMission;
    engine.prefs().SetInt(key, c.number);
    Start(c.currentMode);
    Node("Canvas/levelcompleteScreen").SetActive(true);
    Click("Canvas/levelcompleteScreen/btn.NextLevel");
    EXPECT_EQ(Pref(key), c.numberAfter);
    bool loads = *c.scene != '\0';
    EXPECT_EQ(engine.activeScene()->name(), loads ? "LoadScreen" : "_GamePlay");
    Seconds(0.5);
    EXPECT_EQ(engine.activeScene()->name(), loads ? c.scene : "_GamePlay");
}

INSTANTIATE_TEST_SUITE_P(Levels, NextLevelTest,
                         ::testing::Values(NextCase{4, 5, "_MainMenu", 5}, NextCase{4, 2, "_GamePlay", 3},
                                           NextCase{2, 3, "_MainMenu", 3}, NextCase{2, 1, "_GamePlay", 2},
                                           NextCase{1, 1, "", 1}, NextCase{3, 1, "", 1}));

}  // namespace
