#include "scenes/SceneList.h"

#include "ads/AdSettings.h"
#include "game/GameSettings.h"
#include "game/StoredSettings.h"
#include "promo/PromoSettings.h"
#include "platform/SceneRegistry.h"
#include "platform/Settings.h"
#include "scenes/BigScene.h"
#include "scenes/DemoScene.h"
#include "scenes/GamePlayScene.h"
#include "scenes/LoadScreenScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/SplashScene.h"

// The splash comes first (the game starts there) and the main menu second: the ad kit knows the
// menu by that place in the list.
void RegisterScenes(SceneRegistry& registry) {
    registry.Register("Splash", BuildSplashScene);
    registry.Register("_MainMenu", BuildMainMenuScene);
    registry.Register("_GamePlay", BuildGamePlayScene);
    registry.Register("LoadScreen", BuildLoadScreen);
    registry.Register("LoadScreenPressToContinue", BuildLoadScreenPressToContinue);
    registry.Register("BigScene", BuildBigScene);
    registry.Register("Demo", BuildDemoScene);  // the engine's own demo, for developers
}

void DeclareGameSettings(Settings& settings) {
    GameSettings::Declare(settings);
    AdSettings::Declare(settings);
    PromoSettings::Declare(settings);
}

void ApplyStoredSettings(Engine& engine) { StoredSettings::Apply(engine); }
