/*
 * Runs one level of the game-play scene from its opening to its end. Awake turns the number left
 * in GameConstants into a mode and copies the level numbers from the prefs, and Start opens the
 * call or the driving view to suit. Either ending tells the LevelRun at once, then a routine waits
 * before showing the last screen. The time scale and the audio pause belong to the engine, so a
 * method that stops them relies on another to set them going again.
 */
#include "game/GamePlayScript.h"

#include "game/GameConstants.h"
#include "game/LevelRun.h"
#include "game/PrefKeys.h"
#include "game/Rewards.h"
#include "game/Saturating.h"
#include "game/TimerScript.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/ProcessWide.h"
#include "sound/SoundManager.h"

GamePlayScript* GamePlayScript::_instance = nullptr;

namespace {

// Both limits are taken from the array types at compile time, so they follow the tables in
// GameConstants: 5 missions and 3 driving tests.
constexpr int kLastMission = static_cast<int>(std::tuple_size_v<decltype(GameConstants::missionsTime)>);
constexpr int kLastDrivingTest = static_cast<int>(std::tuple_size_v<decltype(GameConstants::drivingtestObjective)>);
constexpr float kDrivingTestFarClip = 300;

// Adds 1 to a stored number (read with default 1), stopping at the top of the int range.
void Raise(PrefsStore& prefs, const char* key) { prefs.SetInt(key, SaturatingAdd(prefs.GetInt(key, 1), 1)); }

// Lets the static pointer go back to null with the other process-wide state. Users such as
// GhostCar test it before use.
void ClearInstance() { GamePlayScript::_instance = nullptr; }
ProcessWide::Registration resetInstance(&ClearInstance);

}  // namespace

// Looked up on each call and null when the node has no such component, so callers test the result.
TimerScript* GamePlayScript::Timer() const { return GetComponent<TimerScript>(); }
LevelRun* GamePlayScript::Run() const { return GetComponent<LevelRun>(); }

// --- Creation and first frame ---

void GamePlayScript::Awake() {
    currentMode = GameMode::FreeMode;
    // LevelFailedSequence leaves the engine's time scale at 0, so each level sets its own running
    // speed before anything waits on game time.
    engine().time().SetTimeScale(1);
    BindInstance(_instance);
    // A plain cast would pick the wrong mode: 2 means the driving test here, but is MissionMode in
    // the enum.
    switch (GameConstants::currentMode) {
        case 1:
            currentMode = GameMode::FreeMode;
            StopTimer(false);
            break;
        case 2:
            StopTimer(false);
            currentMode = GameMode::DrivingMode;
            SetActiveIfPresent(traffic, false);
            SetActiveIfPresent(waypointSystem, false);
            SetActiveIfPresent(map, false);
            if (Camera* camera = Camera::main(engine())) camera->farClipPlane = kDrivingTestFarClip;
            break;
        case 3:
            currentMode = GameMode::CareerMode;
            break;
        case 4:
            currentMode = GameMode::MissionMode;
            break;
        default:
            break;  // plays as free roam; the timer keeps its scene state
    }
    PrefsStore& prefs = engine().prefs();
    // A player with nothing stored starts at level 1. NextLevel raises the stored selection and
    // leaves these copies alone; the scene it loads picks up the new number here.
    unlockedMissionPref = prefs.GetInt(PrefKeys::UnlockedMission, 1);
    unlockedDrivingTestPref = prefs.GetInt(PrefKeys::UnlockedDrivingTest, 1);
    selectedMissionPref = prefs.GetInt(PrefKeys::SelectedMission, 1);
    selectedDrivingTestPref = prefs.GetInt(PrefKeys::SelectedDrivingTest, 1);
}

void GamePlayScript::Start() {
    isskip = false;
    if (currentMode == GameMode::MissionMode) {
        ShowConversationDialog();
    } else {
        SetActiveIfPresent(map, true);
        SetActiveIfPresent(BikeControlBtns, true);
        SetActiveIfPresent(ConversationPanelWindow, false);
        SetActiveIfPresent(BikeCamera, true);
        SetActiveIfPresent(callingScene, false);
        SetActiveIfPresent(citymap, true);
    }
    engine().display().SetSleepTimeout(Display::kNeverSleep);
}

// --- Buttons of the game-play screens ---

void GamePlayScript::Pause() {
    SoundManager::PauseAllMusic();
    // Waits in game time stand still too, so a level-end routine that is under way goes on only
    // once the scale is back at 1.
    engine().time().SetTimeScale(Time::kPaused);
    SetActiveIfPresent(pauseScreen, true);
}

void GamePlayScript::Resume() {
    SoundManager::PlayUISound(buttonclickSound);
    SoundManager::StopAllSounds();
    SoundManager::ResumeAllMusic();
    engine().time().SetTimeScale(1);
    SetActiveIfPresent(pauseScreen, false);
}

void GamePlayScript::Restart() {
    SoundManager::PlayUISound(buttonclickSound);
    // After a failed level the audio is paused and the time scale is 0, so both are put right
    // before the scene loads again.
    engine().audio().SetPaused(false);
    engine().time().SetTimeScale(1);
    LoadingScreen::Load("_GamePlay", false, "LoadScreen");
}

void GamePlayScript::Home() {
    engine().time().SetTimeScale(1);
    SoundManager::PlayUISound(buttonclickSound);
    LoadingScreen::Load("_MainMenu", false, "LoadScreen");
    engine().prefs().SetInt(PrefKeys::AdsShow, 1);
    engine().audio().SetPaused(false);
}

void GamePlayScript::NextLevel() {
    SoundManager::PlayUISound(buttonclickSound);
    PrefsStore& prefs = engine().prefs();
    if (currentMode == GameMode::MissionMode) {
        // Compares the number this level began with. After mission 2 the stored selection goes
        // from 2 to 3 and the scene loads again; after mission 5 there is no further mission, so
        // the menu opens instead.
        if (selectedMissionPref == kLastMission) {
            LoadingScreen::Load("_MainMenu", false, "LoadScreen");
        } else {
            Raise(prefs, PrefKeys::SelectedMission);
            LoadingScreen::Load("_GamePlay", false, "LoadScreen");
        }
    } else if (currentMode == GameMode::DrivingMode) {
        if (selectedDrivingTestPref == kLastDrivingTest) {
            LoadingScreen::Load("_MainMenu", false, "LoadScreen");
        } else {
            Raise(prefs, PrefKeys::SelectedDrivingTest);
            LoadingScreen::Load("_GamePlay", false, "LoadScreen");
        }
    }
}

void GamePlayScript::ShowAds() {}

void GamePlayScript::HideGPButtons() {
    SetActiveIfPresent(gpButtons, false);
    SetActiveIfPresent(vehicleButtons, false);
}

void GamePlayScript::ShowGPButtons() {
    SetActiveIfPresent(gpButtons, true);
    SetActiveIfPresent(vehicleButtons, false);
}

// --- Level end ---

void GamePlayScript::LevelComplete() {
    if (LevelRun* run = Run()) run->Finish();  // the run's time is the moment the goal is reached
    StartRoutine(LevelCompleteSequence(), "LevelComplete");
}

// A driving test shows its licence for 3 s and then shares the 2 s wait, so its last screen comes
// after 5 s of game time; in the other modes it comes after 2 s.
TimedRoutine GamePlayScript::LevelCompleteSequence() {
    if (currentMode == GameMode::DrivingMode) {
        switch (selectedDrivingTestPref) {
            case 3:
                SetActiveIfPresent(proDrivingLicense, true);
                SetActiveIfPresent(nextlevelbtn, false);  // there is no test after the third
                break;
            case 2:
                SetActiveIfPresent(advanceDrivingLicense, true);
                break;
            case 1:
                SetActiveIfPresent(beginnerDrivingLicense, true);
                break;
            default:
                break;
        }
        co_await WaitSeconds(3);
        SetActiveIfPresent(beginnerDrivingLicense, false);
        SetActiveIfPresent(advanceDrivingLicense, false);
        SetActiveIfPresent(proDrivingLicense, false);
    }
    co_await WaitSeconds(2);
    // The level number comes from the prefs and could be any int, so the product is made in 64
    // bits and clamped instead of overflowing. Level 3 pays three times what level 1 does.
    const std::int64_t perNumber = Rewards::kLevelCoinsPerNumber;
    if (currentMode == GameMode::DrivingMode) AddCoins(ClampToInt32(std::int64_t{selectedDrivingTestPref} * perNumber));
    if (currentMode == GameMode::MissionMode) AddCoins(ClampToInt32(std::int64_t{selectedMissionPref} * perNumber));
    StopTimer(false);
    SoundManager::PauseAllMusic();
    SoundManager::PlaySound(levelcompleteSound);
    PrefsStore& prefs = engine().prefs();
    if (currentMode == GameMode::MissionMode) {
        // Read again so that the comparison uses the number stored now, not the one from Awake.
        // Finishing mission 3 with 3 unlocked raises it to 4; playing mission 2 after that changes
        // nothing.
        unlockedMissionPref = prefs.GetInt(PrefKeys::UnlockedMission, 1);
        if (selectedMissionPref >= unlockedMissionPref) Raise(prefs, PrefKeys::UnlockedMission);
    } else if (currentMode == GameMode::DrivingMode) {
        unlockedDrivingTestPref = prefs.GetInt(PrefKeys::UnlockedDrivingTest, 1);
        if (selectedDrivingTestPref >= unlockedDrivingTestPref) Raise(prefs, PrefKeys::UnlockedDrivingTest);
    }
    SetActiveIfPresent(levelcompleteScreen, true);
}

void GamePlayScript::LevelFailed() {
    if (LevelRun* run = Run()) run->Fail();
    HideGPButtons();
    // The run is failed and the XP loss asked for before the routine starts; only the sound and
    // the screen wait for the 2 s.
    MinusXP(Rewards::kLevelFailedXP, "level failed");
    StopTimer(false);
    StartRoutine(LevelFailedSequence(), "LevelFailed");
}

TimedRoutine GamePlayScript::LevelFailedSequence() {
    co_await WaitSeconds(2);
    engine().audio().SetPaused(true);
    SoundManager::PauseAllMusic();
    SoundManager::PlaySound(levelfailedSound);  // silent until the global pause is cleared
    SetActiveIfPresent(levelfailScreen, true);
    // Has to come after the wait, which counts game time and would never end at scale 0. Restart
    // and Home set the scale back to 1.
    engine().time().SetTimeScale(0);
}

// --- The timer link ---

void GamePlayScript::StartTimer(float seconds) {
    engine().log().Info("In Start Timer");
    // Set even when the node has no TimerScript: it records that a countdown was asked for in this
    // level.
    levelTimed = true;
    if (TimerScript* timer = Timer()) timer->StartTimer(seconds);
}

void GamePlayScript::ResumeTimer() {
    engine().log().Info("In Resume Timer");
    if (TimerScript* timer = Timer()) timer->StartTimer();
}

float GamePlayScript::TimeLeft() const {
    TimerScript* timer = Timer();
    // 0 also stands for a missing timer, so the result alone does not tell that from a countdown
    // that has run out.
    return timer ? timer->timeVal : 0;
}

void GamePlayScript::StopTimer(bool keepVisible) {
    if (TimerScript* timer = Timer()) timer->StopTimer(keepVisible);
}
