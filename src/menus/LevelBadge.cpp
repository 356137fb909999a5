/*
 * Works out a level's mark from the highest level unlocked and sets the lock, tick and best time
 * when the badge is enabled.
 */
#include "menus/LevelBadge.h"

#include "game/PersonalBests.h"
#include "platform/Engine.h"
#include "platform/ui/Text.h"

LevelBadge::Mark LevelBadge::For(int level, int unlocked) {
    // With 3 unlocked, level 4 is locked, level 2 is won and level 3 is open.
    if (level > unlocked) return Mark::Locked;
    if (level < unlocked) return Mark::Won;
    return Mark::Open;
}

void LevelBadge::OnEnable() {
    if (!unlockedKey) return;
    Mark mark = For(level, engine().prefs().GetInt(unlockedKey, 1));  // the default the buttons read with
    SetActiveIfPresent(lock, mark == Mark::Locked);
    SetActiveIfPresent(tick, mark == Mark::Won);
    if (!best) return;
    std::optional<int> time = PersonalBests::BestTime(engine().prefs(), mode, level);
    if (time) best->text = "Best " + PersonalBests::Seconds(*time);
    best->node().SetActive(time.has_value());
}
