// The controller's rewards: the coin and XP totals and their pop-up panels.
#include "game/GameConstants.h"
#include "game/GamePlayScript.h"
#include "game/PrefKeys.h"
#include "game/Saturating.h"
#include "platform/Engine.h"
#include "platform/ui/Text.h"

namespace {

constexpr double kPopUpDelay = 0.5;    // seconds before the panel comes back on
constexpr double kPopUpSeconds = 1.2;  // how long an amount label shows

void SetChildText(SceneNode* panel, std::size_t child, const std::string& text) {
    // The index is checked against the panel's children, so a panel with fewer labels is left as
    // it is.
    if (!panel || child >= panel->childCount()) return;
    if (Text* label = panel->child(child).GetComponent<Text>()) label->text = text;
}

}  // namespace

// Callers switch the panel off first, and this brings it back after 0.5 seconds. With popUp, the
// amount label is then on from 0.5 to 1.7 seconds; without it, only the panel returns.
TimedRoutine GamePlayScript::PanelPopUp(SceneNode* panel, int child, bool popUp) {
    co_await WaitSeconds(kPopUpDelay);
    SetActiveIfPresent(panel, true);
    // A negative child turns into a huge unsigned number in the cast and fails the same bounds
    // test.
    if (!popUp || !panel || static_cast<std::size_t>(child) >= panel->childCount()) co_return;
    panel->child(static_cast<std::size_t>(child)).SetActive(true);
    co_await WaitSeconds(kPopUpSeconds);
    panel->child(static_cast<std::size_t>(child)).SetActive(false);
}

void GamePlayScript::AddCoins(int amount) {
    PrefsStore& prefs = engine().prefs();
    // The sum stops at the top of the int range: 2147483600 plus 100 is stored as 2147483647.
    prefs.SetInt(PrefKeys::TotalCoins, SaturatingAdd(prefs.GetInt(PrefKeys::TotalCoins, GameConstants::_TotalCoins), amount));
    // Counted apart from the stored total, because LevelSummary shows only what this level paid.
    levelCoins = SaturatingAdd(levelCoins, amount);
    SetChildText(Coins, 1, std::to_string(amount));
    SetActiveIfPresent(Coins, false);
    StartRoutine(PanelPopUp(Coins, 1, true), "CoinsPopUp");
}

void GamePlayScript::AddXP(int amount) {
    PrefsStore& prefs = engine().prefs();
    prefs.SetInt(PrefKeys::TotalXP, SaturatingAdd(prefs.GetInt(PrefKeys::TotalXP, GameConstants::_TotalCoins), amount));
    levelXP = SaturatingAdd(levelXP, amount);
    SetActiveIfPresent(XP, false);
    SetChildText(XP, 1, "+" + std::to_string(amount));
    StartRoutine(PanelPopUp(XP, 1, true), "XPPopUp");
}

void GamePlayScript::MinusXP(int amount) { MinusXP(amount, ""); }

void GamePlayScript::MinusXP(int amount, const std::string& reason) {
    PrefsStore& prefs = engine().prefs();
    int stored = prefs.GetInt(PrefKeys::TotalXP, GameConstants::_TotalCoins);
    // A loss is all or nothing: with 500 stored, a loss of 200 leaves 300; with 150 stored,
    // nothing is taken. levelXP counts rewards only, so a loss does not lower it.
    bool taken = stored >= amount;
    if (taken) {
        prefs.SetInt(PrefKeys::TotalXP, ClampToInt32(std::int64_t{stored} - amount));
        SetChildText(XP, 2, "-" + std::to_string(amount));
    }
    // The reason shows with the loss label; a loss that took nothing has nothing to explain.
    if (lossReason) lossReason->text = taken && !reason.empty() ? "-" + std::to_string(amount) + " XP: " + reason : "";
    SetActiveIfPresent(XP, false);
    StartRoutine(PanelPopUp(XP, 2, true), "XPLossPopUp");
}

// Changes no total: it only blinks the panel off and back on, without the amount label.
void GamePlayScript::ResetCoins() {
    SetActiveIfPresent(Coins, false);
    StartRoutine(PanelPopUp(Coins, 1, false), "CoinsPopUp");
}

// Like ResetCoins, this leaves the stored XP and levelXP as they are.
void GamePlayScript::ResetXP() {
    SetActiveIfPresent(XP, false);
    StartRoutine(PanelPopUp(XP, 1, false), "XPPopUp");
}
