#include "game/TimerScript.h"

#include "game/GamePlayScript.h"
#include "platform/Engine.h"
#include "platform/ui/Text.h"

// A time-out fails the level once until the timer is started again: StopTimer leaves `once`
// as it is, or stopping the timer during the failing sequence would fail the level a second time.

void TimerScript::ShowDisplay(bool shown) {
    if (timeText && timeText->node().parent()) timeText->node().parent()->SetActive(shown);
}

void TimerScript::StartTimer(float time) {
    timeVal = time;
    StartTimer();
}

void TimerScript::StartTimer() {
    stop = false;
    once = false;
    ShowDisplay(true);
}

void TimerScript::StopTimer(bool showTimer) {
    stop = true;
    if (!showTimer) ShowDisplay(false);
}

void TimerScript::Update() {
    if (!stop) {
        timeVal -= static_cast<float>(engine().time().deltaTime());
        if (timeText) timeText->text = std::to_string(static_cast<int>(timeVal));
    }
    if (timeVal <= 0 && !once) {
        if (failReason) failReason->text = "Time is up!";
        if (GamePlayScript::_instance) GamePlayScript::_instance->LevelFailed();
        StopTimer(false);
        once = true;
    }
}
