#include "scenes/GameHooks.h"

#include "game/GameConstants.h"

void SetGameMode(int mode) { GameConstants::currentMode = mode; }
