#include "scenes/DemoScene.h"

#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "scenes/demo/DemoClock.h"
#include "scenes/demo/DemoCounter.h"

namespace {

constexpr Color kInk{1, 1, 1, 1};
constexpr Color kTaxiYellow{1, 0.8f, 0.1f, 1};

SceneNode& AddLabel(SceneNode& parent, const std::string& name, const std::string& text, Vec2 at) {
    SceneNode& node = parent.AddChild(name);
    node.AddComponent<UiRect>(Vec2{0, 0}, at, Vec2{500, 60});
    node.AddComponent<Text>(text, 36, kInk);
    return node;
}

Button& AddButton(SceneNode& parent, const std::string& name, const std::string& caption, Vec2 at) {
    SceneNode& node = parent.AddChild(name);
    node.AddComponent<UiRect>(Vec2{0, 0}, at, Vec2{260, 70});
    node.AddComponent<Image>(kTaxiYellow);
    Button& button = node.AddComponent<Button>();
    SceneNode& label = node.AddChild("label");
    label.AddComponent<Text>(caption, 28, Color{0.1f, 0.1f, 0.1f, 1});
    return button;
}

}  // namespace

void BuildDemoScene(Scene& scene) {
    SceneNode& canvas = scene.root().AddChild("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<Image>(Color{0.15f, 0.17f, 0.22f, 1});

    AddLabel(canvas, "title", "pizzacab engine demo", {640, 80});
    SceneNode& clockText = AddLabel(canvas, "clockText", "", {640, 180});
    SceneNode& pointsText = AddLabel(canvas, "pointsText", "", {640, 250});

    SceneNode& panel = canvas.AddChild("panel");
    panel.AddComponent<UiRect>(Vec2{0, 0}, Vec2{1040, 360}, Vec2{360, 200});
    panel.AddComponent<Image>(Color{0.25f, 0.3f, 0.4f, 1});
    panel.AddChild("panelText").AddComponent<Text>("A panel", 40, kInk);
    panel.SetActive(false);

    SceneNode& logic = scene.root().AddChild("demo");
    DemoClock& clock = logic.AddComponent<DemoClock>();
    clock.label = clockText.GetComponent<Text>();
    DemoCounter& counter = logic.AddComponent<DemoCounter>();
    counter.pointsText = pointsText.GetComponent<Text>();
    counter.panel = &panel;

    AddButton(canvas, "btn.AddPoint", "Add point", {240, 360}).AddListener([&counter] { counter.AddPoint(); });
    AddButton(canvas, "btn.TogglePanel", "Panel", {240, 450}).AddListener([&counter] { counter.TogglePanel(); });
    AddButton(canvas, "btn.Pause.true", "Pause", {240, 540}).AddListener([&counter] { counter.Pause(true); });
    AddButton(canvas, "btn.Pause.false", "Resume", {540, 540}).AddListener([&counter] { counter.Pause(false); });
    AddButton(canvas, "btn.Reload", "Reload", {240, 630}).AddListener([&counter] { counter.Reload(); });
    AddButton(canvas, "btn.Quit", "Quit", {540, 630}).AddListener([&counter] { counter.Quit(); });
}
