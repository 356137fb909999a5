/*
 * Compares a level with the stored unlocked number and shows its mark.
 */
#include "menus/LevelBadge.h"

#include "platform/Engine.h"

LevelBadge::Mark LevelBadge::For(int level, int unlocked) {
    // With 3 unlocked, levels 1 and 2 are Won, 3 is Open and 4 is Locked.
    if (level > unlocked) return Mark::Locked;
    if (level < unlocked) return Mark::Won;
    return Mark::Open;
}

void LevelBadge::OnEnable() {
    if (!unlockedKey) return;
    Mark mark = For(level, engine().prefs().GetInt(unlockedKey, 1));  // the default the buttons read with
    SetActiveIfPresent(lock, mark == Mark::Locked);
    SetActiveIfPresent(tick, mark == Mark::Won);
}
