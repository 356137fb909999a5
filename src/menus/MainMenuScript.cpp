/*
 * Runs the main menu: its button handlers switch panels on and off, store choices in the prefs and
 * hand page addresses to the system. The flags isMM and isstore2MM carry the panel state from one
 * handler to the next, and BacktoMM reads them to decide where Back leads. Opening the settings
 * panel applies the stored sound, music and graphics choices again, so the controls and the engine
 * agree with the prefs. Start publishes the controller through _instance, which the video store
 * uses to refresh the coin header after a credited video.
 */
#include "menus/MainMenuScript.h"

#include <cmath>
#include <string>

#include "game/GameConstants.h"
#include "game/GameSettings.h"
#include "game/PrefKeys.h"
#include "game/StoredSettings.h"
#include "platform/Engine.h"
#include "platform/LoadingScreen.h"
#include "platform/ProcessWide.h"
#include "platform/StorePages.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "sound/SoundManager.h"

MainMenuScript* MainMenuScript::_instance = nullptr;

namespace {

void ClearInstance() { MainMenuScript::_instance = nullptr; }
// The pointer is static and so outlives any one menu object; registering the reset lets the
// process-wide state be cleared with the rest.
ProcessWide::Registration resetInstance(&ClearInstance);

// Shows a switch's look: child 0 for off, child 1 for on, switching the other look off first.
void ShowSwitch(SceneNode* panel, bool on) {
    // Both looks must exist before either is touched, so a panel with fewer than two children
    // stays as it is.
    if (!panel || panel->childCount() < 2) return;
    panel->child(on ? 0 : 1).SetActive(false);
    panel->child(on ? 1 : 0).SetActive(true);
}

void SetLabel(SceneNode* display, int value) {
    if (!display || display->childCount() == 0) return;
    if (Text* label = display->child(0).GetComponent<Text>()) label->text = std::to_string(value);
}

const std::string& SettingOf(const Engine& engine, const TextSetting& setting) {
    return engine.settings().Get(setting);
}

}  // namespace

// --- First frame ---

void MainMenuScript::Start() {
    engine().display().SetSleepTimeout(Display::kNeverSleep);
    // Set outright, so the menu does not depend on the scale that was in force before it.
    engine().time().SetTimeScale(1);
    BindInstance(_instance);
    SoundManager::PlayMusic(mmSound);
    InitializeCoins();
}

// --- Panels ---

void MainMenuScript::ButtonClickSound() { SoundManager::PlayUISound(buttonClick); }

void MainMenuScript::CarSelection() {
    // With isMM false, the next BacktoMM closes the open panel instead of asking about quitting.
    isMM = false;
    ButtonClickSound();
    SetActiveIfPresent(selectionPannel, true);
    SetActiveIfPresent(_MMobject, false);
}

void MainMenuScript::Settings() {
    SetActiveIfPresent(headerPannel, false);
    // The controls are brought in line with the prefs while the panel is still to be switched on,
    // so it opens showing the stored choices.
    ApplySoundSettings();
    ApplyGraphicSetting();
    isMM = false;
    ButtonClickSound();
    SetActiveIfPresent(settingsPannel, true);
    SetActiveIfPresent(headerPannel, true);
}

void MainMenuScript::CloseSettings() {
    ButtonClickSound();
    SetActiveIfPresent(settingsPannel, false);
}

void MainMenuScript::WatchVideoStore() {
    ButtonClickSound();
    // isMM is true here although a panel is open: it makes BacktoMM pass over its first branch and
    // reach the isstore2MM one.
    isMM = true;
    isstore2MM = true;
    SetActiveIfPresent(watchVideoStore, true);
}

void MainMenuScript::PlayLevelSelection() {
    SetActiveIfPresent(headerPannel, false);
    isMM = false;
    ButtonClickSound();
    SetActiveIfPresent(_MMobject, false);
    SetActiveIfPresent(_LSSobject, true);
    SetActiveIfPresent(headerPannel, true);
}

// Picks one of three ways back from the two flags. From the video store (isMM true, isstore2MM
// true) the first Back shows the showroom and leaves both flags false, the second shows the start
// screen and sets isMM, and the third brings up the exit question.
void MainMenuScript::BacktoMM() {
    ButtonClickSound();
    SetActiveIfPresent(headerPannel, false);
    if (!isMM) {
        // A panel is open: back to the start screen.
        ButtonClickSound();
        SetActiveIfPresent(_LSSobject, false);
        SetActiveIfPresent(_MMobject, true);
        SetActiveIfPresent(settingsPannel, false);
        SetActiveIfPresent(selectionPannel, false);
        SetActiveIfPresent(watchVideoStore, false);
        isMM = true;
    } else if (isstore2MM) {
        // Leaving the video store lands in the showroom.
        ButtonClickSound();
        SetActiveIfPresent(_LSSobject, false);
        SetActiveIfPresent(_MMobject, false);
        SetActiveIfPresent(settingsPannel, false);
        SetActiveIfPresent(selectionPannel, true);
        SetActiveIfPresent(watchVideoStore, false);
        isMM = false;
        // Cleared so that the store's detour is taken once; otherwise a later Back on the start
        // screen would land in the showroom again.
        isstore2MM = false;
    } else {
        SetActiveIfPresent(exitPannel, true);
    }
    SetActiveIfPresent(headerPannel, true);
}

void MainMenuScript::OnExit(bool isQuit) {
    ButtonClickSound();
    if (isQuit) {
        engine().prefs().Flush();  // nothing the player earned is left unwritten
        // Quit only raises a flag and the app ends with the current frame, so code after this call
        // still runs.
        engine().application().Quit();
    } else {
        SetActiveIfPresent(exitPannel, false);
    }
}

// Reads the totals from the prefs instead of adding to the fields, so it can be called repeatedly;
// a new coin total must be stored before the call to show up.
void MainMenuScript::InitializeCoins() {
    SetActiveIfPresent(_COINSobject, true);
    SetActiveIfPresent(_XPobject, true);
    PrefsStore& prefs = engine().prefs();
    totalCoins = prefs.GetInt(PrefKeys::TotalCoins, GameConstants::_TotalCoins);
    totalXP = prefs.GetInt(PrefKeys::TotalXP, GameConstants::_TotalCoins);
    SetLabel(_COINSobject, totalCoins);
    SetLabel(_XPobject, totalXP);
}

// --- Pages opened in the system ---

void MainMenuScript::OpenAddress(const std::string& address) { engine().urlOpener().Open(address); }

void MainMenuScript::MoreApps() {
    ButtonClickSound();
    OpenAddress(GameConstants::_MoreApps);
}

void MainMenuScript::RateUs() {
    ButtonClickSound();
    OpenAddress(GameConstants::_RateUs);
}

void MainMenuScript::PrivacyPolicy() {
    ButtonClickSound();
    OpenAddress(GameConstants::_PrivacyPolicy);
}

void MainMenuScript::btn_MoreGameClick() {
    OpenAddress(StorePages::Developer(SettingOf(engine(), GameSettings::kStoreAddress),
                                      SettingOf(engine(), GameSettings::kDeveloperId)));
}

// --- Settings and levels ---

void MainMenuScript::PlayLevel(int i) {
    ButtonClickSound();
    // Stored before the load is requested, so the choice is already in the prefs when the next
    // scene starts.
    engine().prefs().SetInt(PrefKeys::SelectedLevel, i);
    LoadingScreen::Load("_GamePlay", false, "LoadScreen");
}

void MainMenuScript::GraphicSettingButton(int a) {
    ButtonClickSound();
    // Must come before ApplyGraphicSetting, which takes no argument and reads the choice back from
    // the prefs.
    engine().prefs().SetInt(PrefKeys::GraphicVal, a);
    ApplyGraphicSetting();
}

void MainMenuScript::SoundOff(SceneNode* btn) {
    StoredSettings::SetSoundVolumes(engine().prefs(), false);
    ShowSwitch(btn, false);
    engine().prefs().SetInt(PrefKeys::SoundVal, 0);
}

void MainMenuScript::SoundOn(SceneNode* btn) {
    StoredSettings::SetSoundVolumes(engine().prefs(), true);
    ShowSwitch(btn, true);
    engine().prefs().SetInt(PrefKeys::SoundVal, 1);
}

void MainMenuScript::MusicOff(SceneNode* btn) {
    StoredSettings::SetMusicVolume(engine().prefs(), false);
    ShowSwitch(btn, false);
    engine().prefs().SetInt(PrefKeys::MusicVal, 0);
}

void MainMenuScript::MusicOn(SceneNode* btn) {
    StoredSettings::SetMusicVolume(engine().prefs(), true);
    ShowSwitch(btn, true);
    engine().prefs().SetInt(PrefKeys::MusicVal, 1);
}

void MainMenuScript::EffectsVolumeChanged(float percent) {
    // The slider gives a float but whole percents are stored; lround rounds to the nearest, so
    // 49.6 is kept as 50 where a plain cast would give 49.
    StoredSettings::StoreEffectsVolume(engine().prefs(), static_cast<int>(std::lround(percent)));
}

void MainMenuScript::MusicVolumeChanged(float percent) {
    StoredSettings::StoreMusicVolume(engine().prefs(), static_cast<int>(std::lround(percent)));
}

void MainMenuScript::ApplySoundSettings() {
    const PrefsStore& prefs = engine().prefs();
    // The sliders show what is stored; setting them stores the same again.
    if (effectsVolumeSlider) effectsVolumeSlider->SetValue(static_cast<float>(StoredSettings::EffectsVolume(prefs)));
    if (musicVolumeSlider) musicVolumeSlider->SetValue(static_cast<float>(StoredSettings::MusicVolume(prefs)));
    // An empty optional skips the block, leaving volumes and look untouched. The switches come
    // after the sliders, so a stored "off" is applied last.
    if (std::optional<bool> on = StoredSettings::SoundOn(prefs)) {
        StoredSettings::SetSoundVolumes(prefs, *on);
        ShowSwitch(soundPannel, *on);
    }
    if (std::optional<bool> on = StoredSettings::MusicOn(prefs)) {
        StoredSettings::SetMusicVolume(prefs, *on);
        ShowSwitch(musicPannel, *on);
    }
}

void MainMenuScript::ApplyGraphicSetting() {
    int chosen = StoredSettings::GraphicChoice(engine().prefs());
    if (graphicPannel) {
        for (std::size_t i = 0; i < graphicPannel->childCount() && i < 3; ++i) {
            // The button of the current choice is the one that cannot be pressed: with chosen 1,
            // buttons 0 and 2 are enabled and button 1 is disabled.
            SetInteractableIfPresent(&graphicPannel->child(i), static_cast<int>(i) != chosen);
        }
    }
    // Outside the panel check, so the quality level is applied even when no graphics panel is set.
    engine().quality().SetQualityLevel(StoredSettings::QualityLevelOf(chosen));
}
