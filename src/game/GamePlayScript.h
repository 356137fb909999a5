#pragma once

// The controller of the game-play scene: the level's mode, its end (complete or failed), the
// buttons of the game-play screens, the rewards and their pop-ups, the objective screens, the
// mission's phone call and the rating prompt.
//
//   level flow        GamePlayScript.cpp      Pause, Resume, Restart, Home, NextLevel,
//                                             LevelComplete, LevelFailed, the timer link
//   rewards           GamePlayRewards.cpp     AddCoins, AddXP, MinusXP, ResetCoins, ResetXP
//   screens and call  GamePlayObjectives.cpp  GiveOrderFirst, ShowObjectiveScreen, OK_ButtonPressed,
//                                             ShowConversationDialog, OkGotIt, the rating prompt

#include <array>
#include <string>
#include <vector>

#include "game/GameMode.h"
#include "platform/AudioClip.h"
#include "platform/Component.h"

class Animator;
class LevelRun;
class SceneNode;
class Text;
class TaxiSpawner;
class TimerScript;

class GamePlayScript : public Component {
public:
    // Steps: creation maps the chosen mode; the first frame opens the call or the driving view.
    void Awake() override;
    void Start() override;

    // Level flow.
    void Pause();
    void Resume();
    void Restart();
    void Home();
    void NextLevel();
    void LevelComplete();
    void LevelFailed();
    void HideGPButtons();
    void ShowGPButtons();
    void StartTimer(float seconds);
    void StopTimer(bool keepVisible);
    void ResumeTimer();
    void ShowAds();

    // Rewards.
    void AddCoins(int amount);
    void AddXP(int amount);
    void MinusXP(int amount);
    // As MinusXP, and when the XP is taken the reason label says why ("-50 XP: you hit a car").
    void MinusXP(int amount, const std::string& reason);
    void ResetCoins();
    void ResetXP();

    // Screens, the phone call, the rating prompt.
    void GiveOrderFirst(const std::string& text);
    void ShowObjectiveScreen(const std::string& text);
    void ShowObjectiveScreen();
    void OK_ButtonPressed();
    void ShowConversationDialog();
    void OkGotIt();
    void ShowRateScreen();
    void Rate();
    void NotNow();

    // Fields, in declaration order.
    GameMode currentMode = GameMode::FreeMode;
    SceneNode* gpButtons = nullptr;
    SceneNode* vehicleButtons = nullptr;
    SceneNode* nextlevelbtn = nullptr;
    SceneNode* levelfailScreen = nullptr;
    SceneNode* levelcompleteScreen = nullptr;
    SceneNode* pauseScreen = nullptr;
    SceneNode* objectiveScreen = nullptr;
    SceneNode* rateScreen = nullptr;
    SceneNode* Coins = nullptr;
    SceneNode* XP = nullptr;
    SceneNode* beginnerDrivingLicense = nullptr;
    SceneNode* advanceDrivingLicense = nullptr;
    SceneNode* proDrivingLicense = nullptr;
    SceneNode* StartObjectiveScreen = nullptr;
    SceneNode* BikeControlBtns = nullptr;
    SceneNode* citymap = nullptr;
    SceneNode* callingscene = nullptr;
    SceneNode* BikeCamera = nullptr;
    SceneNode* ConversationPanelWindow = nullptr;
    SceneNode* ConversationDialogbox = nullptr;
    AudioClipRef buttonclickSound;
    AudioClipRef levelfailedSound;
    AudioClipRef levelcompleteSound;
    AudioClipRef gpSound;
    std::vector<AudioClipRef> TalkingMale;
    std::vector<AudioClipRef> TalkingFemale;
    int selectedMissionPref = 1;
    int unlockedMissionPref = 1;
    int selectedDrivingTestPref = 1;
    int unlockedDrivingTestPref = 1;
    SceneNode* traffic = nullptr;
    SceneNode* waypointSystem = nullptr;
    SceneNode* map = nullptr;
    TaxiSpawner* spawnhandler = nullptr;  // the scene's spawn handler, when the scene has one
    static GamePlayScript* _instance;
    std::array<int, 5> evenlevel{2, 4, 6, 8, 10};
    std::vector<Animator*> anim;     // one caller per mission
    std::vector<SceneNode*> cousCam;  // one call camera per mission
    SceneNode* callingScene = nullptr;
    bool isskip = false;

    // Ours: what this level has paid so far (every AddCoins and AddXP since the scene loaded),
    // for the summary on the level's last screen, and whether a countdown ran in it.
    int levelCoins = 0;
    int levelXP = 0;
    bool levelTimed = false;
    // Shown with the XP loss label: why the XP went. Empty when a loss took nothing.
    Text* lossReason = nullptr;
    // The time left on the level's countdown, seconds.
    float TimeLeft() const;
    // The player's run of this level (its clock, its poses, its bests), beside the controller on
    // its node; null when the scene set-up gives it none.
    LevelRun* Run() const;

private:
    TimerScript* Timer() const;
    TimedRoutine LevelCompleteSequence();
    TimedRoutine LevelFailedSequence();
    TimedRoutine PanelPopUp(SceneNode* panel, int child, bool popUp);
    TimedRoutine Conversation();
    // The text label of a screen: child 0 of its child 0.
    static void SetScreenText(SceneNode* screen, const std::string& text);
};
