#pragma once

// The mode and level selection panel of the main menu: the four modes with the prices of the
// locked ones, the sliding strip of mission buttons, the page of driving tests, and the play
// operations that store the choice and load the game-play scene.

#include "platform/AudioClip.h"
#include "platform/Component.h"

class Button;
class SceneNode;

class LevelSelectionHandler : public Component {
public:
    // Every activation of the panel shows the mode page with the modes' lock state.
    void OnEnable() override;

    void Init_Modes();
    void Init_MissionLevels();
    void Init_DrivingTestLevels();

    // Buying a mode; too few coins opens the video store instead.
    void UnlockMissionMode();
    void UnlockCareerMode();
    void UnlockDrivingtestMode();

    // Choices.
    void FreeModeClicked();
    void CareerModeClicked();
    void MissionModeClicked();
    void DrivingLicenseModeClicked();
    void MissionsPlayLevel(int level);
    void DrivingTestPlayLevel(int level);

    // The mission strip's slides, 0.1 s of game time a step; presses during a slide overlap it.
    void MissionMoveRight();
    void MissionMoveLeft();

    // Fields, in declaration order.
    SceneNode* modeSelectionPannel = nullptr;
    SceneNode* missionSelectionPannel = nullptr;
    SceneNode* drivingTestPannel = nullptr;  // child 0 holds the test buttons
    SceneNode* missionRightButton = nullptr;
    SceneNode* missionLeftBtn = nullptr;
    SceneNode* missionPannel = nullptr;  // the strip; its children are the mission buttons in order
    Button* missionUnlockButton = nullptr;
    Button* careerUnlockButton = nullptr;
    Button* drivingTestUnlockButton = nullptr;
    Button* missionMode = nullptr;
    Button* careerMode = nullptr;
    Button* drivingTestMode = nullptr;
    AudioClipRef buttonclicksound;

    static constexpr int kMissionModePrice = 1000;
    static constexpr int kCareerModePrice = 500;
    static constexpr int kDrivingTestModePrice = 100;
    static constexpr float kMissionPageWidth = 2500;  // canvas units between the strip's two pages

private:
    void BuyMode(int price, const char* key);
    void ShowMode(const char* key, Button* unlockButton, Button* modeButton);
    void OwnClick();
    void MenuClick();
    void LoadGame();
    // Hands the mode and the chosen level to the game-play scene, then loads it.
    void PlayLevel(int mode, const char* key, int level, const char* logLine);
    void SetArrows(bool rightInteractable, bool leftInteractable);
    TimedRoutine SlideRight();
    TimedRoutine SlideLeft();
};
