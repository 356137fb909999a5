/*
 * Shows a mode's instructions once and freezes game time while they are up. Start picks the hint
 * of the controller's current mode and calls Show unless its pref is set; Show takes the time
 * stop, and Update waits for a press that leads to DismissHint. The held stop doubles as the
 * record that the card is open. The pref is written only on dismissal, so a hint that was never
 * dismissed comes back.
 */
#include "game/ModeHint.h"

#include "game/GamePlayScript.h"
#include "game/PrefKeys.h"
#include "platform/Engine.h"
#include "platform/ui/Text.h"

ModeHint::Hint ModeHint::For(GameMode mode) {
    switch (mode) {
        case GameMode::CareerMode:
            return {PrefKeys::HintSeenCareerMode, "Career",
                    "Pick up the waiting passenger before the clock at the top runs out: stop in the glowing bay "
                    "by the kerb until the bar fills. Then drive them to the blue bay of their destination and "
                    "park there the same way. Each passenger brings a new countdown."};
        case GameMode::MissionMode:
            return {PrefKeys::HintSeenMissionMode, "Missions",
                    "Listen to the pizza order on the phone (or press Got it). Then drive to every stop before "
                    "the time runs out, and park in each glowing bay until the bar fills."};
        case GameMode::DrivingMode:
            return {PrefKeys::HintSeenDrivingMode, "Licence test",
                    "Drive through the course of cones to the yellow goal and stop in it. Touch a single cone "
                    "and the test is failed, so take the turns slowly."};
        // Free roam shares the default, so a value outside the listed modes still gets a usable
        // hint and key.
        case GameMode::FreeMode:
        default:
            return {PrefKeys::HintSeenFreeMode, "Free roam",
                    "A customer waits at the kerb, by the green glow on the street and on the map. Stop in the "
                    "glowing bay until the bar fills, then drive them to the blue bay of their destination. "
                    "Every trip pays coins and XP."};
    }
}

void ModeHint::Start() {
    GamePlayScript* game = GamePlayScript::_instance;
    if (!game) return;
    Hint hint = For(game->currentMode);
    if (engine().prefs().GetInt(hint.prefKey, 0) == 0) Show(game->currentMode);
}

void ModeHint::Show(GameMode mode) {
    Hint hint = For(mode);
    prefKey_ = hint.prefKey;
    if (title) title->text = hint.title;
    if (body) body->text = hint.body;
    // A second Show while the card is up changes its texts and key but keeps the one stop already
    // held.
    if (!stop_.held()) stop_ = engine().time().stops().Hold("first-time hint");
    SetActiveIfPresent(card, true);
    openedThisFrame_ = true;
}

void ModeHint::Update() {
    if (!showing()) return;
    // Skips a single Update after Show; from the next one on, a press counts.
    if (openedThisFrame_) {
        openedThisFrame_ = false;
        return;
    }
    if (engine().input().anyKeyDown()) DismissHint();
}

void ModeHint::DismissHint() {
    if (!showing()) return;  // a tap on the button is also a tap anywhere: one dismissal
    // From here on showing() is false, which makes a second call in the same frame return early.
    stop_.Release();
    SetActiveIfPresent(card, false);
    engine().prefs().SetInt(prefKey_.c_str(), 1);
}
