#pragma once

// The controller of the main menu: the start screen and its panels (a small state machine kept
// in isMM and isstore2MM), the coin and XP header, the settings (sound, music, graphics), the
// store and policy pages, the exit question and the level buttons. Our own beside the settings'
// switches: the effects' and music's volume sliders.

#include <string>

#include "platform/AudioClip.h"
#include "platform/Component.h"

class SceneNode;
class Slider;

class MainMenuScript : public Component {
public:
    // First frame: the screen never dims, time runs, the menu music starts, the totals show.
    void Start() override;

    // Panels.
    void ButtonClickSound();
    void CarSelection();
    void Settings();
    void CloseSettings();
    void WatchVideoStore();
    void PlayLevelSelection();
    void BacktoMM();
    void OnExit(bool isQuit);

    // The header's totals, read again from the prefs; after every change of the coin total.
    void InitializeCoins();

    // Pages opened in the system.
    void MoreApps();
    void RateUs();
    void PrivacyPolicy();
    void btn_MoreGameClick();

    // Settings and levels.
    void PlayLevel(int i);
    void GraphicSettingButton(int a);
    // The switches receive their own node: child 0 is the "off" look, child 1 the "on" look.
    void SoundOff(SceneNode* btn);
    void SoundOn(SceneNode* btn);
    void MusicOff(SceneNode* btn);
    void MusicOn(SceneNode* btn);
    // The volume sliders moved: their share (0 to 100) of the switches' full volume is stored
    // and heard at once.
    void EffectsVolumeChanged(float percent);
    void MusicVolumeChanged(float percent);

    // Fields, in declaration order.
    static MainMenuScript* _instance;  // the menu scene's controller, from its first frame
    SceneNode* _MMobject = nullptr;
    SceneNode* _LSSobject = nullptr;
    SceneNode* _COINSobject = nullptr;  // child 0: the coin total's label
    SceneNode* _XPobject = nullptr;     // child 0: the XP total's label
    AudioClipRef mmSound;
    AudioClipRef buttonClick;
    int totalCoins = 0;
    int totalXP = 0;
    SceneNode* settingsPannel = nullptr;
    SceneNode* soundPannel = nullptr;
    SceneNode* musicPannel = nullptr;
    SceneNode* graphicPannel = nullptr;  // children 0, 1, 2: the buttons of graphics values 0, 1, 2
    SceneNode* selectionPannel = nullptr;
    SceneNode* exitPannel = nullptr;
    SceneNode* headerPannel = nullptr;
    SceneNode* watchVideoStore = nullptr;
    bool isMM = true;         // the start screen is the current panel
    bool isstore2MM = false;  // the video store is open, and Back leads to the showroom
    // Our own: the settings' volume sliders, set from the prefs as the settings open.
    Slider* effectsVolumeSlider = nullptr;
    Slider* musicVolumeSlider = nullptr;

private:
    void ApplySoundSettings();
    void ApplyGraphicSetting();
    void OpenAddress(const std::string& address);
};
