#include "scenes/SceneList.h"

#include "platform/SceneRegistry.h"
#include "platform/Settings.h"
#include "game/GameSettings.h"
#include "scenes/DemoScene.h"
#include "scenes/GamePlayScene.h"
#include "scenes/LoadScreenScene.h"

void RegisterScenes(SceneRegistry& registry) {
    registry.Register("Demo", BuildDemoScene);
    registry.Register("LoadScreen", BuildLoadScreen);
    registry.Register("_GamePlay", BuildGamePlayScene);
}

void DeclareGameSettings(Settings& settings) { GameSettings::Declare(settings); }
