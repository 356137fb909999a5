#include "scenes/LoadScreenScene.h"

#include "platform/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

void BuildLoadScreen(Scene& scene) {
    SceneNode& canvas = scene.root().AddChild("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<Image>(Color{0.08f, 0.09f, 0.12f, 1});
    SceneNode& label = canvas.AddChild("loadingText");
    label.AddComponent<UiRect>(Vec2{0.5f, 0.5f}, Vec2{0, 0}, Vec2{600, 80});
    label.AddComponent<Text>("Loading...", 40, Color{1, 0.85f, 0.2f, 1});
}
