#include "game/LevelSummary.h"

#include <algorithm>

#include "game/GamePlayScript.h"
#include "game/LevelRun.h"
#include "platform/Engine.h"
#include "platform/ui/Text.h"

namespace {

// Three lines fit the well of a card only at four fifths of the type its two lines take.
constexpr float kThreeLineScale = 0.8f;

}  // namespace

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
    if (!game || !label) return;
    if (fontSize_ == 0) fontSize_ = label->fontSize;
    bool timed = withTimeLeft && game->levelTimed;
    std::string text = Describe(game->levelCoins, game->levelXP, timed, game->TimeLeft());
    std::string runLine = game->Run() ? game->Run()->Line(onFailureCard) : std::string();
    if (!runLine.empty()) text += "\n" + runLine;
    label->text = std::move(text);
    label->fontSize = timed && !runLine.empty() ? static_cast<int>(static_cast<float>(fontSize_) * kThreeLineScale) : fontSize_;
}
