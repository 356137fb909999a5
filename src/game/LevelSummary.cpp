/*
 * Writes the level's earnings, and the time left if it was timed, into the Text on its own node,
 * taking the figures from GamePlayScript's running counts.
 */
#include "game/LevelSummary.h"

#include <algorithm>

#include "game/GamePlayScript.h"
#include "platform/Engine.h"
#include "platform/ui/Text.h"

// Seconds are cut, not rounded: 42.9 reads "42 s", and a value below zero reads "0 s".
std::string LevelSummary::Describe(int coins, int xp, bool timed, float secondsLeft) {
    std::string text = "Earned: " + std::to_string(coins) + " coins \u00b7 " + std::to_string(xp) + " XP";
    // Whole seconds, as the countdown showed them.
    if (timed) text += "\nTime left: " + std::to_string(static_cast<int>(std::max(0.0f, secondsLeft))) + " s";
    return text;
}

void LevelSummary::OnEnable() { Refresh(); }
void LevelSummary::Update() { Refresh(); }

void LevelSummary::Refresh() {
    GamePlayScript* game = GamePlayScript::_instance;
    Text* label = GetComponent<Text>();
    // Without a controller or a label the old text stays; the next frame tries again.
    if (!game || !label) return;
    label->text = Describe(game->levelCoins, game->levelXP, withTimeLeft && game->levelTimed, game->TimeLeft());
}
