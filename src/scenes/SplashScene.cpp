#include "scenes/SplashScene.h"

#include "game/Data.h"
#include "game/GameConstants.h"
#include "menus/SceneSwitch_Vok.h"
#include "platform/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "scenes/detail/UiBuilder.h"

namespace {

constexpr int kSplashSeconds = 3;

}  // namespace

void BuildSplashScene(Scene& scene) {
    SceneNode& root = scene.root();
    root.AddChild("Data").AddComponent<Data>();
    root.AddChild("SceneSwitch").AddComponent<SceneSwitch_Vok>().time = kSplashSeconds;

    SceneNode& canvas = root.AddChild("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<Image>(Color{0.98f, 0.78f, 0.1f, 1});
    ui::Panel(canvas, "stripe", {{0.5f, 0.5f}, {0, 0}, {1280, 200}}, ui::palette::kDarkInk);
    ui::Label(canvas, "gameName", GameConstants::_GameName, {{0.5f, 0.5f}, {0, -20}, {1000, 120}}, 110, ui::palette::kTaxiYellow);
    ui::Label(canvas, "tagline", "a city, a cab and a lot of pizza", {{0.5f, 0.5f}, {0, 60}, {1000, 40}}, 30);
}
