#pragma once

#include "game/GameMode.h"
#include "platform/Component.h"

class SceneNode;
class Text;

// The mark on a mission or test button of the level selection: a lock on the levels not yet
// opened, a tick on the levels already won (every level below the highest one opened, since a
// level opens only when the one before it is won), nothing on the level to play next; and under
// the level's name its best time ("Best 41.6 s") once it has one. It looks at the stored
// unlocked number and best time each time its page opens.
class LevelBadge : public Component {
public:
    enum class Mark { Locked, Open, Won };
    // The mark of level `level` (from 1) when `unlocked` is the highest level opened.
    static Mark For(int level, int unlocked);

    void OnEnable() override;

    int level = 1;
    const char* unlockedKey = nullptr;  // "UnlockedMission" or "UnlockedDrivingTest"
    SceneNode* lock = nullptr;
    SceneNode* tick = nullptr;
    GameMode mode = GameMode::MissionMode;  // whose best time the label shows
    Text* best = nullptr;                   // switched off while the level has no best time
};
