// The controller's text screens: the order panel, the objective screen, the mission's phone call
// and the rating prompt.
#include <algorithm>

#include "game/GameConstants.h"
#include "game/GamePlayScript.h"
#include "game/TaxiSpawner.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/ui/Text.h"
#include "sound/SoundManager.h"

namespace {

constexpr double kCallOpeningSeconds = 2;  // before the first line
constexpr double kCallLineSeconds = 4;     // each line

// The entry of a per-mission list for a mission number; null outside the list.
template <class T>
T* ForMission(const std::vector<T*>& perMission, int mission) {
    // Missions count from 1: with 10 entries, mission 10 gets index 9 and mission 11 gets null.
    // Zero needs its own test, since it would pass the size test and then become a huge unsigned
    // index.
    if (mission < 1 || static_cast<std::size_t>(mission) > perMission.size()) return nullptr;
    return perMission[static_cast<std::size_t>(mission - 1)];
}

}  // namespace

void GamePlayScript::SetScreenText(SceneNode* screen, const std::string& text) {
    // A missing screen, a missing child at either depth or a node without a Text leaves everything
    // unchanged, so callers need no checks.
    if (!screen || screen->childCount() == 0 || screen->child(0).childCount() == 0) return;
    if (Text* label = screen->child(0).child(0).GetComponent<Text>()) label->text = text;
}

// Unlike ShowObjectiveScreen, this leaves the countdown alone.
void GamePlayScript::GiveOrderFirst(const std::string& text) {
    SetScreenText(StartObjectiveScreen, text);  // before the panel comes on, so its reveal shows it
    SetActiveIfPresent(StartObjectiveScreen, true);
}

void GamePlayScript::ShowObjectiveScreen(const std::string& text) {
    // The countdown stands still while the objective is up; OK_ButtonPressed sets it going again.
    StopTimer(true);
    SetScreenText(objectiveScreen, text);
    SetActiveIfPresent(objectiveScreen, true);
}

// Opens the panel with whatever text it already holds.
void GamePlayScript::ShowObjectiveScreen() {
    StopTimer(true);
    SetActiveIfPresent(objectiveScreen, true);
}

void GamePlayScript::OK_ButtonPressed() {
    SoundManager::PlayMusic(gpSound);
    SoundManager::PlayUISound(buttonclickSound);
    SetActiveIfPresent(objectiveScreen, false);
    // Awake stops the timer when free roam or the driving test is chosen, so only the other two
    // modes resume it.
    if (currentMode == GameMode::MissionMode || currentMode == GameMode::CareerMode) ResumeTimer();
    SetActiveIfPresent(Coins, true);
    SetActiveIfPresent(XP, true);
}

// --- The phone call ---

void GamePlayScript::ShowConversationDialog() {
    SetActiveIfPresent(ConversationDialogbox, true);
    engine().log().Info("The Lenght Of Conversation is" + std::to_string(GameConstants::conversation.size()));
    StartRoutine(Conversation(), "Conversation");
}

// With three lines, the texts change at 2, 6 and 10 seconds and OkGotIt closes the call at 14.
TimedRoutine GamePlayScript::Conversation() {
    co_await WaitSeconds(kCallOpeningSeconds);
    const auto& lines = GameConstants::conversation;
    // The list decides the voice, not the number's parity: mission 4 is in the default list and
    // gets TalkingFemale, mission 7 is not and gets TalkingMale.
    bool even = std::find(evenlevel.begin(), evenlevel.end(), selectedMissionPref) != evenlevel.end();
    const std::vector<AudioClipRef>& voices = even ? TalkingFemale : TalkingMale;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // OkGotIt may have run during the wait; without this test the routine would go on speaking
        // lines after the call had closed.
        if (isskip) co_return;
        if (ConversationDialogbox && ConversationDialogbox->childCount() > 0) {
            if (Text* label = ConversationDialogbox->child(0).GetComponent<Text>()) label->text = lines[i];
        }
        // A voice list shorter than the conversation gives a null clip for the remaining lines,
        // whose text still shows.
        SoundManager::PlayConverSationSound(i < voices.size() ? voices[i] : nullptr);
        co_await WaitSeconds(kCallLineSeconds);
        // The last line gets its full time before the call closes. The isskip test keeps a call
        // that was already closed from reaching SpawnTaxi a second time.
        if (i + 1 == lines.size() && !isskip) OkGotIt();
    }
}

void GamePlayScript::OkGotIt() {
    // Tells a Conversation still waiting to end at its next check.
    isskip = true;
    if (Animator* caller = ForMission(anim, selectedMissionPref)) caller->SetBool("idle", true);
    SetActiveIfPresent(ForMission(cousCam, selectedMissionPref), false);
    SoundManager::PlayMusic(gpSound);
    SoundManager::PlayUISound(buttonclickSound);
    SetActiveIfPresent(ConversationPanelWindow, false);
    SetActiveIfPresent(callingscene, false);
    SetActiveIfPresent(BikeCamera, true);
    if (spawnhandler) spawnhandler->SpawnTaxi();
    engine().time().SetTimeScale(1);
    engine().audio().SetPaused(false);
    SetActiveIfPresent(BikeControlBtns, true);
    SetActiveIfPresent(citymap, true);
}

// --- The rating prompt ---

void GamePlayScript::ShowRateScreen() {
    SoundManager::PauseAllMusic();
    SoundManager::PlaySound(levelcompleteSound);
    SetActiveIfPresent(rateScreen, true);
}

// Neither answer is stored here: Rate and NotNow differ only in opening the address.
void GamePlayScript::Rate() {
    SoundManager::PlayUISound(buttonclickSound);
    engine().urlOpener().Open(GameConstants::_RateUs);
    SetActiveIfPresent(rateScreen, false);
}

void GamePlayScript::NotNow() {
    SoundManager::PlayUISound(buttonclickSound);
    SetActiveIfPresent(rateScreen, false);
}
