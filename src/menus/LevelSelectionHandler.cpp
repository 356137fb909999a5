/*
 * Decides which selection page shows, which modes and levels can be pressed, and what the
 * game-play scene is given. Lock state is kept in the prefs and read again when a page opens or a
 * mode is bought, so the buttons follow the stored values. A choice is written before the load
 * begins: the mode to GameConstants::currentMode and, for a mission or test, its level to the
 * prefs. The mission strip slides in timed routines that move the strip step by step and then swap
 * the arrows.
 */
#include "menus/LevelSelectionHandler.h"

#include "game/GameConstants.h"
#include "game/PrefKeys.h"
#include "menus/MainMenuScript.h"
#include "platform/Engine.h"
#include "platform/LoadingScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"
#include "sound/SoundManager.h"

namespace {

constexpr float kSlideStep = 100;       // canvas units a step
constexpr double kSlideSeconds = 0.1;   // game time between steps

// Buttons at positions below `opened` (the number of opened levels) are interactable.
void OpenLevels(SceneNode* buttons, int opened) {
    if (!buttons) return;
    for (std::size_t i = 0; i < buttons->childCount(); ++i) {
        // With 3 levels opened, positions 0, 1 and 2 can be pressed. The wide signed types keep
        // `opened - 1` from overflowing, and keep a stored 0 or negative number from becoming a
        // huge unsigned one, so such a number locks every button.
        SetInteractableIfPresent(&buttons->child(i), static_cast<long long>(i) <= static_cast<long long>(opened) - 1);
    }
}

// Switching the header off and on again around a page change re-runs its activation steps.
void CycleHeader(bool on) {
    if (MainMenuScript* menu = MainMenuScript::_instance) SetActiveIfPresent(menu->headerPannel, on);
}

}  // namespace

// Returns to the mode page on each activation, whichever page was showing when the panel closed.
void LevelSelectionHandler::OnEnable() {
    SetActiveIfPresent(modeSelectionPannel, true);
    SetActiveIfPresent(missionSelectionPannel, false);
    SetActiveIfPresent(drivingTestPannel, false);
    Init_Modes();
}

// --- Lock state ---

void LevelSelectionHandler::Init_Modes() {
    // The mission mode is open whatever its key holds.
    if (missionUnlockButton) missionUnlockButton->node().SetActive(false);
    if (missionMode) missionMode->interactable = true;
    ShowMode(PrefKeys::UnlockedCareerMode, careerUnlockButton, careerMode);
    ShowMode(PrefKeys::UnlockedDrivingTestMode, drivingTestUnlockButton, drivingTestMode);
}

void LevelSelectionHandler::ShowMode(const char* key, Button* unlockButton, Button* modeButton) {
    // A missing key counts as locked, and any stored value but 0 as open. The buy button and the
    // mode button take opposite states from this one answer.
    bool open = engine().prefs().GetInt(key, 0) != 0;
    if (unlockButton) unlockButton->node().SetActive(!open);
    if (modeButton) modeButton->interactable = open;
}

void LevelSelectionHandler::Init_MissionLevels() {
    // The default of 1 leaves the first mission open to a player with nothing stored.
    OpenLevels(missionPannel, engine().prefs().GetInt(PrefKeys::UnlockedMission, 1));
}

void LevelSelectionHandler::Init_DrivingTestLevels() {
    // The test buttons lie one step deeper than the mission buttons, under the page's first child.
    // Without that child OpenLevels receives null and does nothing.
    SceneNode* buttons = drivingTestPannel && drivingTestPannel->childCount() > 0 ? &drivingTestPannel->child(0) : nullptr;
    OpenLevels(buttons, engine().prefs().GetInt(PrefKeys::UnlockedDrivingTest, 1));
}

// --- Buying ---

void LevelSelectionHandler::UnlockMissionMode() { BuyMode(kMissionModePrice, PrefKeys::UnlockedMissionMode); }
void LevelSelectionHandler::UnlockCareerMode() { BuyMode(kCareerModePrice, PrefKeys::UnlockedCareerMode); }
void LevelSelectionHandler::UnlockDrivingtestMode() { BuyMode(kDrivingTestModePrice, PrefKeys::UnlockedDrivingTestMode); }

void LevelSelectionHandler::BuyMode(int price, const char* key) {
    PrefsStore& prefs = engine().prefs();
    MainMenuScript* menu = MainMenuScript::_instance;
    // A balance equal to the price passes: career mode costs 500, so 499 coins are refused and 500
    // leave 0. A refusal writes nothing to the prefs.
    if (prefs.GetInt(PrefKeys::TotalCoins, 0) < price) {
        engine().log().Info("Sorry Insufficient Coins");
        if (menu) menu->WatchVideoStore();
        return;
    }
    prefs.SetInt(PrefKeys::TotalCoins, prefs.GetInt(PrefKeys::TotalCoins, 0) - price);
    prefs.SetInt(key, 1);
    // Both refreshes read the prefs, so they come after the coins are taken and the mode's key is
    // set.
    if (menu) menu->InitializeCoins();
    Init_Modes();
}

// --- Choices ---

void LevelSelectionHandler::OwnClick() { SoundManager::PlayUISound(buttonclicksound); }

// Plays the menu controller's click and stays silent without a controller, whereas OwnClick plays
// this panel's own clip.
void LevelSelectionHandler::MenuClick() {
    if (MainMenuScript* menu = MainMenuScript::_instance) menu->ButtonClickSound();
}

void LevelSelectionHandler::LoadGame() { LoadingScreen::Load("_GamePlay", false, "LoadScreen"); }

void LevelSelectionHandler::FreeModeClicked() {
    OwnClick();
    MenuClick();
    // The mode numbers used in this class are 1 for free mode, 2 for driving tests, 3 for career
    // and 4 for missions.
    GameConstants::currentMode = 1;
    LoadGame();
    engine().log().Info("FreeModeScene Load");
}

void LevelSelectionHandler::CareerModeClicked() {
    MenuClick();
    GameConstants::currentMode = 3;
    LoadGame();
    engine().log().Info("CareerModeScene Load");
}

void LevelSelectionHandler::MissionModeClicked() {
    OwnClick();
    // The buttons are set before their page is activated, so it appears with the current lock
    // state.
    Init_MissionLevels();
    // The header stays off while the pages are swapped, so its activation steps run again with the
    // new page already in place.
    CycleHeader(false);
    SetActiveIfPresent(modeSelectionPannel, false);
    SetActiveIfPresent(missionSelectionPannel, true);
    CycleHeader(true);
}

void LevelSelectionHandler::DrivingLicenseModeClicked() {
    Init_DrivingTestLevels();
    CycleHeader(false);
    SetActiveIfPresent(modeSelectionPannel, false);
    SetActiveIfPresent(drivingTestPannel, true);
    CycleHeader(true);
}

void LevelSelectionHandler::MissionsPlayLevel(int level) { PlayLevel(4, PrefKeys::SelectedMission, level, "Mission Mode Load"); }

void LevelSelectionHandler::DrivingTestPlayLevel(int level) {
    PlayLevel(2, PrefKeys::SelectedDrivingTest, level, "Driving Test Mode Load");
}

void LevelSelectionHandler::PlayLevel(int mode, const char* key, int level, const char* logLine) {
    MenuClick();
    GameConstants::currentMode = mode;
    engine().prefs().SetInt(key, level);
    LoadGame();
    engine().log().Info(logLine);
}

// --- The mission strip ---

void LevelSelectionHandler::MissionMoveRight() { StartRoutine(SlideRight(), "MissionMoveRight"); }
void LevelSelectionHandler::MissionMoveLeft() { StartRoutine(SlideLeft(), "MissionMoveLeft"); }

void LevelSelectionHandler::SetArrows(bool rightInteractable, bool leftInteractable) {
    SetInteractableIfPresent(missionRightButton, rightInteractable);
    SetInteractableIfPresent(missionLeftBtn, leftInteractable);
}

TimedRoutine LevelSelectionHandler::SlideRight() {
    UiRect* strip = missionPannel ? missionPannel->GetComponent<UiRect>() : nullptr;
    // x takes the values 0, 100 and so on to 2500: 26 steps, or 2.6 seconds of game time. These
    // whole numbers are exact as floats, so the last step lands on the page's edge.
    for (float x = 0; x <= kMissionPageWidth; x += kSlideStep) {
        co_await WaitSeconds(kSlideSeconds);
        // A negative position moves the strip left, which brings the right-hand page into view.
        if (strip) strip->anchoredPosition = {-x, 0};
    }
    // The arrows change after the last step, so during the slide they keep the state they had.
    // They change even when there is no strip to move.
    SetArrows(false, true);
}

TimedRoutine LevelSelectionHandler::SlideLeft() {
    UiRect* strip = missionPannel ? missionPannel->GetComponent<UiRect>() : nullptr;
    // Runs the same 26 positions backwards, from -2500 to 0.
    for (float x = kMissionPageWidth; x >= 0; x -= kSlideStep) {
        co_await WaitSeconds(kSlideSeconds);
        if (strip) strip->anchoredPosition = {-x, 0};
    }
    SetArrows(true, false);
}
