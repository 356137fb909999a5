/*
 * Checks how the game-play scene sets itself up for each mode and how a level is paused, failed,
 * completed and left. Most tests write the stored numbers first, then let Start load the scene and
 * run its first frame, and then call the controller or click a button. The results are read from
 * the stored preferences, the active screens, the time scale and the sounds. Begin and At measure
 * sequences in game time, so they suit only stretches where time runs; after a stop the tests use
 * Seconds, which also gets through stopped time. Three tables drive the same steps through the
 * modes, the completed levels and the next-level button.
 */
#include "GamePlayFixture.h"
#include "game/PrefKeys.h"
#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "sound/SoundManager.h"

namespace {

// One row for each mode number. The number is what is stored before the scene loads, and the mode
// is what the controller has to make of it.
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
    // Loaded directly instead of through Start, which runs a frame: the checks up to the next
    // Frames call look at the scene before its first frame.
    engine.LoadScene("_GamePlay");
    EXPECT_EQ(engine.time().timeScale(), 1.0);
    EXPECT_EQ(game().currentMode, m.mode);
    EXPECT_EQ(Active("traffic"), m.trafficOn);
    EXPECT_EQ(Active("waypointSystem"), m.trafficOn);
    EXPECT_EQ(Active("map"), m.trafficOn);  // switched off in a test until the first frame
    EXPECT_FLOAT_EQ(Camera::main(engine)->farClipPlane, m.farClip);
    Frames(1);
    EXPECT_TRUE(Active("map"));
    // The call and the driving view exclude each other, so one flag decides all four of these
    // nodes.
    EXPECT_EQ(Active("Canvas/ConversationPanelWindow"), m.callOn);
    EXPECT_EQ(Active("Canvas/BikeControlBtns"), !m.callOn);
    EXPECT_EQ(Active("Canvas/citymap"), !m.callOn);
    EXPECT_EQ(Active("callingScene"), m.callOn);
    EXPECT_EQ(Active("Canvas/timerDisplay"), m.timerOn);
    EXPECT_EQ(engine.display().sleepTimeout(), Display::kNeverSleep);
}

// Only the driving test does without traffic and sees 300 instead of 1000 units far. The last row
// stores 9, which belongs to no mode, and has to end in free roam.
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
    // Gives the coin and XP displays a few frames to fill in.
    Seconds(0.1);
    EXPECT_EQ(TextOf("Canvas/Coins/coinsTotal"), "0");
    EXPECT_EQ(TextOf("Canvas/XP/xpTotal"), "0");
    EXPECT_EQ(GameConstants::_RateUs, "https://play.google.com/store/apps/details?id=com.pizzacab.taxi");
}

TEST_F(LevelFlowTest, PauseCrawlsTheClockAndResumeRunsItWithTheMusicAndStopsLeftoverSounds) {
    Start(3);
    // Replaces the passenger's own countdown with a known value, so that the remaining time can be
    // worked out below.
    game().StartTimer(50.5f);
    SoundManager::PlayMusic(game().gpSound);
    SoundManager::PlaySound(game().levelcompleteSound);  // a sound effect still playing at the pause
    // This one frame runs at full speed and takes one kStep off the countdown, which is where the
    // kStep in the expected times comes from.
    Frames(1);
    Audio& music = *SoundManager::GetMusicAudio(game().gpSound);
    Audio& effect = *SoundManager::GetSoundAudio(game().levelcompleteSound);

    Click("Canvas/gpButtons/btn.Pause");
    EXPECT_EQ(engine.time().timeScale(), 0.00001);
    EXPECT_TRUE(Active("Canvas/pauseScreen"));
    EXPECT_TRUE(music.paused);
    Seconds(10);
    // Ten seconds of pause are a tenth of a millisecond of game time: the countdown barely moves.
    EXPECT_NEAR(timer().timeVal, 50.5 - kStep, 0.001);
    // The display drops the fraction: a little under 50.5 s reads as 50.
    EXPECT_EQ(TimerText(), "50");
    EXPECT_FALSE(effect.stopping);  // the pause leaves sound effects alone

    Click("Canvas/pauseScreen/btn.Resume");
    EXPECT_EQ(engine.time().timeScale(), 1.0);
    EXPECT_FALSE(Active("Canvas/pauseScreen"));
    EXPECT_FALSE(music.paused);
    EXPECT_TRUE(effect.stopping);  // the resume fades them out
    // One second at full speed takes the countdown from 50.5 to 49.5, less the frame that ran
    // before the pause.
    Seconds(1);
    EXPECT_NEAR(timer().timeVal, 49.5 - kStep, 0.001);
}

TEST_F(LevelFlowTest, FailedLevelTakesXpOnlyWhenStoredStopsTimeAndSilencesTheFailSound) {
    // Failing costs 200 XP: 250 leaves 50, and those 50 are then too few for the second failure
    // further down.
    engine.prefs().SetInt(PrefKeys::TotalXP, 250);
    Start(3);
    ASSERT_FALSE(timer().stop);  // the passenger's countdown runs
    SoundManager::PlayMusic(game().gpSound);
    Frames(1);
    Audio& music = *SoundManager::GetMusicAudio(game().gpSound);
    game().LevelFailed();
    EXPECT_EQ(Pref(PrefKeys::TotalXP), 50);
    EXPECT_FALSE(Active("Canvas/gpButtons"));
    EXPECT_TRUE(timer().stop);  // the countdown stops and hides at once
    EXPECT_FALSE(Active("Canvas/timerDisplay"));
    // Kept so that the check after the fail screen has opened can show that the countdown stood
    // still for the two seconds in between.
    const float timeLeft = timer().timeVal;

    // Stops just short of 2 s after the failure; the 0.05 s below completes them and brings the
    // screen, the stopped time and the silence together.
    Seconds(1.95);
    EXPECT_FALSE(Active("Canvas/levelfailScreen"));
    EXPECT_EQ(engine.time().timeScale(), 1.0);
    EXPECT_FALSE(engine.audio().paused());
    EXPECT_FALSE(music.paused);  // the music plays on until the screen comes
    Seconds(0.05);
    EXPECT_TRUE(Active("Canvas/levelfailScreen"));
    EXPECT_EQ(engine.time().timeScale(), 0.0);
    EXPECT_TRUE(engine.audio().paused());
    EXPECT_TRUE(music.paused);
    EXPECT_EQ(timer().timeVal, timeLeft);
    EXPECT_FALSE(Active("Canvas/timerDisplay"));
    // The fail sound is there and counts as playing, but its position stays at 0 because all audio
    // is paused when the screen opens.
    Audio* failSound = SoundManager::GetSoundAudio(game().levelfailedSound);
    ASSERT_NE(failSound, nullptr);
    Seconds(1);
    EXPECT_TRUE(failSound->audioSource->isPlaying());
    EXPECT_EQ(failSound->audioSource->time(), 0.0);  // held silent by the global pause

    game().LevelFailed();  // a second failure with 50 XP left takes nothing
    EXPECT_EQ(Pref(PrefKeys::TotalXP), 50);

    Click("Canvas/levelfailScreen/btn.Restart");
    // Sound and time are back as soon as the button is clicked, before the scene has been loaded
    // again.
    EXPECT_FALSE(engine.audio().paused());
    EXPECT_EQ(engine.time().timeScale(), 1.0);
    // Enough frames for the reload to finish. The chosen mode is kept in GameConstants, outside
    // the scene, so the new controller comes up in the same one.
    Seconds(0.3);
    EXPECT_EQ(engine.activeScene()->name(), "_GamePlay");
    EXPECT_EQ(game().currentMode, GameMode::CareerMode);  // the same mode again
    EXPECT_FALSE(Active("Canvas/levelfailScreen"));
}

TEST_F(LevelFlowTest, HomeRestoresTimeAndSoundAndMarksTheAdSpot) {
    Start(1);
    game().LevelFailed();
    // Just past the 2 s after which the fail screen opens and time stops.
    Seconds(2.1);
    Click("Canvas/levelfailScreen/btn.Home");
    // Time scale and audio pause belong to the engine and not to the scene, so without this reset
    // the menu would come up with time stopped and sound off.
    EXPECT_EQ(engine.time().timeScale(), 1.0);
    EXPECT_FALSE(engine.audio().paused());
    EXPECT_EQ(Pref(PrefKeys::AdsShow), 1);
    // The way to the menu leads through a loading scene, which is active right after the click and
    // gives way within half a second.
    EXPECT_EQ(engine.activeScene()->name(), "LoadScreen");
    Seconds(0.5);
    EXPECT_EQ(engine.activeScene()->name(), "_MainMenu");
}

// One completed level and what it has to bring. In a driving test the number refers to tests, in
// the other modes to missions. The licence is empty when none is shown.
struct CompleteCase {
    int currentMode;
    int number;          // the selected test or mission
    int unlockedBefore;
    const char* licence;  // shown for the first 3 s in a test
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
    const bool timed = c.currentMode == 3 || c.currentMode == 4;  // a career passenger's or a mission's countdown
    // The stored numbers go in before Start, so that the scene finds them when it loads.
    engine.prefs().SetInt(selected, c.number);
    engine.prefs().SetInt(unlocked, c.unlockedBefore);
    Start(c.currentMode);
    if (c.currentMode == 4) game().OkGotIt();  // which starts the game-play music
    // In a mission the music is already playing by now; in the other modes it is started here, so
    // that the pausing checked at the end has something to act on.
    if (!SoundManager::GetMusicAudio(game().gpSound)) SoundManager::PlayMusic(game().gpSound);
    Frames(1);
    Audio& music = *SoundManager::GetMusicAudio(game().gpSound);
    // The timer's flag says that it is stopped, hence the negation: it runs in exactly the timed
    // modes.
    ASSERT_EQ(!timer().stop, timed);
    const float timeLeft = timer().timeVal;
    const std::vector<std::string> licences{"beginnerDrivingLicense", "advanceDrivingLicense", "proDrivingLicense"};
    auto licenceShown = [&](const std::string& l) { return Active("Canvas/" + l); };

    game().LevelComplete();
    Begin();
    // With an empty licence no name matches, so all three have to stay hidden.
    for (const std::string& l : licences) EXPECT_EQ(licenceShown(l), l == c.licence) << l;
    if (*c.licence) {
        At(2.95);
        EXPECT_TRUE(licenceShown(c.licence));
        At(3.0);
        for (const std::string& l : licences) EXPECT_FALSE(licenceShown(l)) << l;
    }

    // Shortly before the end nothing may have been paid or unlocked yet: the rewards come together
    // with the screen.
    At(c.seconds - 0.05);
    EXPECT_FALSE(Active("Canvas/levelcompleteScreen"));
    EXPECT_EQ(Pref(PrefKeys::TotalCoins, 0), 0);
    EXPECT_EQ(Pref(unlocked), c.unlockedBefore);
    EXPECT_FALSE(music.paused);
    // The countdown runs on while the sequence plays: it can still run out.
    EXPECT_EQ(!timer().stop, timed);
    EXPECT_EQ(Active("Canvas/timerDisplay"), timed);
    if (timed) {
        // For a mission, which takes 2 s, the countdown must have lost 1.95 s since it was read.
        EXPECT_NEAR(timer().timeVal, timeLeft - (c.seconds - 0.05), 0.001);
    }

    At(c.seconds);
    EXPECT_TRUE(Active("Canvas/levelcompleteScreen"));
    EXPECT_EQ(engine.time().timeScale(), 1.0);  // play goes on behind it
    for (const std::string& l : licences) EXPECT_FALSE(licenceShown(l)) << l;
    EXPECT_EQ(Pref(PrefKeys::TotalCoins, 0), c.coins);
    // Winning the highest open level opens the next one; winning an earlier level again leaves the
    // number alone.
    EXPECT_EQ(Pref(unlocked), c.unlockedAfter);
    EXPECT_EQ(Active("Canvas/levelcompleteScreen/btn.NextLevel"), c.nextButton);
    EXPECT_TRUE(music.paused);
    EXPECT_NE(SoundManager::GetSoundAudio(game().levelcompleteSound), nullptr);
    EXPECT_TRUE(timer().stop);  // stopped and hidden behind the screen
    EXPECT_FALSE(Active("Canvas/timerDisplay"));
    const float stoppedAt = timer().timeVal;
    // Another second shows that the countdown really stands and that the sequence does not pay
    // again.
    Seconds(1);
    EXPECT_EQ(timer().timeVal, stoppedAt);
    EXPECT_EQ(Pref(PrefKeys::TotalCoins, 0), c.coins);  // paid once
}

// Coins are 100 times the level's number, and none in free roam and career. A test takes 5 s, 3 of
// them showing the licence; the rest take 2. Test 2 with 3 already open still pays its 200 but
// leaves 3 stored, while mission 5 stores 6, one past the last mission. Only the last test hides
// the next-level button.
INSTANTIATE_TEST_SUITE_P(Levels, LevelCompleteTest,
                         ::testing::Values(CompleteCase{2, 1, 1, "beginnerDrivingLicense", 100, 2, true, 5},
                                           CompleteCase{2, 2, 3, "advanceDrivingLicense", 200, 3, true, 5},
                                           CompleteCase{2, 3, 3, "proDrivingLicense", 300, 4, false, 5},
                                           CompleteCase{4, 3, 3, "", 300, 4, true, 2},
                                           CompleteCase{4, 2, 4, "", 200, 4, true, 2},
                                           CompleteCase{4, 5, 5, "", 500, 6, true, 2},
                                           CompleteCase{1, 1, 1, "", 0, 1, true, 2},
                                           CompleteCase{3, 1, 1, "", 0, 1, true, 2}));

TEST_F(LevelFlowTest, ATimeOutDuringTheCompletionFailsTheLevelToo) {
    // The countdown runs during the 2 s before the level-complete screen: running out in them
    // fails the level as well, and each sequence plays to its own end, the failure on top.
    engine.prefs().SetInt(PrefKeys::SelectedMission, 3);
    engine.prefs().SetInt(PrefKeys::UnlockedMission, 3);
    Start(4);
    game().OkGotIt();
    // Shortens the mission's countdown to 0.5 s, so that it runs out well inside the 2 s of the
    // completion.
    game().StartTimer(0.5f);
    game().LevelComplete();
    Begin();
    At(0.45);
    EXPECT_TRUE(Active("Canvas/gpButtons"));
    EXPECT_EQ(TextOf("Canvas/levelfailScreen/failReason"), "");
    At(0.5);
    EXPECT_FALSE(Active("Canvas/gpButtons"));  // the time-out has failed the level
    EXPECT_EQ(TextOf("Canvas/levelfailScreen/failReason"), "Time is up!");
    At(1.95);
    EXPECT_FALSE(Active("Canvas/levelcompleteScreen"));
    At(2.0);
    // The completion started at 0 and ends at 2 s, time-out or not: mission 3 pays its 300 coins
    // and raises the unlocked number from 3 to 4.
    EXPECT_TRUE(Active("Canvas/levelcompleteScreen"));
    EXPECT_EQ(Pref(PrefKeys::TotalCoins), 300);
    EXPECT_EQ(Pref(PrefKeys::UnlockedMission), 4);
    EXPECT_FALSE(Active("Canvas/levelfailScreen"));
    At(2.45);
    EXPECT_FALSE(Active("Canvas/levelfailScreen"));
    // The failure began when the countdown ran out at 0.5 s, and its own 2 s bring the fail screen
    // at 2.5 s, over the completed screen that is already open.
    At(2.5);
    EXPECT_TRUE(Active("Canvas/levelfailScreen"));
    EXPECT_TRUE(Active("Canvas/levelcompleteScreen"));
    EXPECT_EQ(engine.time().timeScale(), 0.0);

    // Failed first, the completion that follows never ends: the failure stops game time.
    engine.prefs().SetInt(PrefKeys::TotalCoins, 0);
    // A fresh scene for the opposite order. The coins were set back to 0, so any payment would
    // show in the total.
    Start(4);
    game().OkGotIt();
    game().LevelFailed();
    Seconds(0.5);
    // Called half a second after the failure, the completion would be due at 2.5 s, but the
    // failure stops game time at 2 s.
    game().LevelComplete();
    Seconds(1.5);
    EXPECT_TRUE(Active("Canvas/levelfailScreen"));
    // Ten more seconds of frames pass without moving game time, so the last half second of the
    // completion never goes by.
    Seconds(10);
    EXPECT_FALSE(Active("Canvas/levelcompleteScreen"));
    EXPECT_EQ(Pref(PrefKeys::TotalCoins), 0);
    EXPECT_EQ(Pref(PrefKeys::UnlockedMission), 4);
}

TEST_F(LevelFlowTest, MenuButtonBringsBackThePauseButtonAndAFailureHidesBoth) {
    Start(1);
    // Sets the two button groups by hand to the opposite of what the click has to produce.
    Node("Canvas/gpButtons").SetActive(false);
    Node("Canvas/vehicleButtons").SetActive(true);
    Click("Canvas/vehicleButtons/btn.ShowGPButtons");
    EXPECT_TRUE(Active("Canvas/gpButtons/btn.Pause"));
    EXPECT_FALSE(Active("Canvas/vehicleButtons"));

    // The click hid this group, so it is shown again: now the failure has both groups to hide.
    Node("Canvas/vehicleButtons").SetActive(true);
    game().LevelFailed();
    EXPECT_FALSE(Active("Canvas/gpButtons"));
    EXPECT_FALSE(Active("Canvas/vehicleButtons"));
}

// The selected number before and after a click on the next-level button. An empty scene name means
// that the click leads nowhere and the game-play scene stays.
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
    // The screen is opened by hand, without completing a level, so that nothing but the button
    // changes the stored number.
    Node("Canvas/levelcompleteScreen").SetActive(true);
    Click("Canvas/levelcompleteScreen/btn.NextLevel");
    EXPECT_EQ(Pref(key), c.numberAfter);
    // A click that leads on goes through the loading scene, whether to the menu or back into play;
    // without a target the active scene must stay the same, both at once and half a second later.
    bool loads = *c.scene != '\0';
    EXPECT_EQ(engine.activeScene()->name(), loads ? "LoadScreen" : "_GamePlay");
    Seconds(0.5);
    EXPECT_EQ(engine.activeScene()->name(), loads ? c.scene : "_GamePlay");
}

// Mission 5 and test 3 are the last of their kind: they lead to the menu and keep their number.
// Mission 2 stores 3 and loads the game again, as test 1 does with 2. In free roam and career the
// button changes nothing.
INSTANTIATE_TEST_SUITE_P(Levels, NextLevelTest,
                         ::testing::Values(NextCase{4, 5, "_MainMenu", 5}, NextCase{4, 2, "_GamePlay", 3},
                                           NextCase{2, 3, "_MainMenu", 3}, NextCase{2, 1, "_GamePlay", 2},
                                           NextCase{1, 1, "", 1}, NextCase{3, 1, "", 1}));

}  // namespace
