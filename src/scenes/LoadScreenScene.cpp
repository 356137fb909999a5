/*
 * Builds two loading scenes from one shared canvas, which carries the background, the title, the
 * progress bar and a single tip. The plain scene needs nothing more and ignores the returned node,
 * while the press-to-continue scene hangs its prompt on that node.
 */
#include "scenes/LoadScreenScene.h"

#include <iterator>

#include "menus/PressAnyKeyToContinue.h"
#include "menus/ProgressBar.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/Slider.h"
#include "scenes/detail/UiBuilder.h"

namespace {

// A tip can be added or removed here alone, since the pick takes its range from std::size.
const char* const kTips[] = {
    "Tip: stop inside the glowing zone and hold still until the bar fills.",
    "Tip: every brush with traffic costs XP. Give the other cars room.",
    "Tip: the map in the corner points to your next stop.",
    "Tip: the handbrake (Space) swings the tail round tight corners.",
    "Tip: licence tests end at the first touch. Slow is smooth.",
    "Tip: a faster cab from the showroom beats the career clock.",
    "Tip: coins buy the career and the licence tests in the mode menu.",
};

SceneNode& BuildLoadingCanvas(Scene& scene) {
    SceneNode& canvas = scene.root().AddChild("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<Image>(Color{0.08f, 0.09f, 0.12f, 1});
    ui::Label(canvas, "loadingText", "Loading...", {{0.5f, 0.5f}, {0, -60}, {600, 80}}, 40, ui::palette::kTaxiYellow);

    SceneNode& bar = ui::Group(canvas, "progressBar", {{0.5f, 0.5f}, {0, 20}, {640, 36}});
    // The range runs from 0 to 100 and starts empty, so values are percentages rather than
    // fractions of 1.
    bar.AddComponent<Slider>(0.0f, 100.0f, 0.0f).handle = false;  // it shows progress: nothing to drag
    bar.AddComponent<ProgressBar>();

    // The tip follows the frame count rather than the game's random source, so that a loading
    // screen does not change what a seeded run draws.
    const char* tip = kTips[scene.root().engine().time().frameCount() % std::size(kTips)];
    // Picked once, as the scene is built, so the text stays put while loading runs. With seven
    // tips, frame 100 gives 100 % 7 = 2, the tip about the map.
    ui::Label(canvas, "tipText", tip, {{0.5f, 1}, {0, -90}, {1000, 60}}, 26);
    return canvas;
}

}  // namespace

void BuildLoadScreen(Scene& scene) { BuildLoadingCanvas(scene); }

void BuildLoadScreenPressToContinue(Scene& scene) {
    SceneNode& canvas = BuildLoadingCanvas(scene);
    SceneNode& label = ui::Label(canvas, "pressAnyKey", "Press any key to continue", {{0.5f, 0.5f}, {0, 110}, {700, 60}}, 34);
    label.AddComponent<PressAnyKeyToContinue>();
}
