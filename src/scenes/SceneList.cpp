#include "scenes/SceneList.h"

#include "platform/SceneRegistry.h"
#include "platform/Settings.h"
#include "scenes/DemoScene.h"
#include "scenes/LoadScreenScene.h"

void RegisterScenes(SceneRegistry& registry) {
    registry.Register("Demo", BuildDemoScene);
    registry.Register("LoadScreen", BuildLoadScreen);
}

void DeclareGameSettings(Settings&) {
    // The game's settings (store addresses, ad network ids, ...) are declared here as the
    // subsystems that read them arrive.
}
