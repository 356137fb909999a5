#pragma once

#include "platform/Engine.h"
#include "scenes/SceneList.h"

// An engine as the game starts one, with its assets and settings, that keeps its log to itself
// so that a benchmark's output stays readable.
inline EngineOptions QuietGameOptions() {
    EngineOptions o;
    o.echoLog = false;
    o.assetsDirectory = PIZZACAB_ASSETS_DIR;
    DeclareGameSettings(o.settings);
    return o;
}
