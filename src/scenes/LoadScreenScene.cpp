#include "scenes/LoadScreenScene.h"

#include <iterator>
#include <vector>

#include "menus/LoadFailedNotice.h"
#include "menus/PressAnyKeyToContinue.h"
#include "menus/ProgressBar.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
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

// The loading screen's canvas and what shows the load under way: the label, the bar, the tip.
struct LoadingCanvas {
    SceneNode* canvas;
    std::vector<SceneNode*> loadingParts;
};

LoadingCanvas BuildLoadingCanvas(Scene& scene) {
    SceneNode& canvas = scene.root().AddChild("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<Image>(Color{0.08f, 0.09f, 0.12f, 1});
    SceneNode& label = ui::Label(canvas, "loadingText", "Loading...", {{0.5f, 0.5f}, {0, -60}, {600, 80}}, 40, ui::palette::kTaxiYellow);

    SceneNode& bar = ui::Group(canvas, "progressBar", {{0.5f, 0.5f}, {0, 20}, {640, 36}});
    bar.AddComponent<Slider>(0.0f, 100.0f, 0.0f).handle = false;  // it shows progress: nothing to drag
    bar.AddComponent<ProgressBar>();

    // The tip follows the frame count rather than the game's random source, so that a loading
    // screen does not change what a seeded run draws.
    const char* tip = kTips[scene.root().engine().time().frameCount() % std::size(kTips)];
    SceneNode& tipText = ui::Label(canvas, "tipText", tip, {{0.5f, 1}, {0, -90}, {1000, 60}}, 26);
    return {.canvas = &canvas, .loadingParts = {&label, &bar, &tipText}};
}

// The card that takes the load's place when its target cannot be built: loadFailed, with the
// player's sentence (loadFailedText), the reason in small print (loadFailedReason) and btn.Home
// back to the main menu. Last on the canvas, so that it draws over everything.
void AddLoadFailedCard(LoadingCanvas& loading) {
    SceneNode& card = ui::Card(*loading.canvas, "loadFailed", "Could not load", {{0.5f, 0.5f}, {0, 0}, {960, 460}},
                               ui::palette::kTaxiYellow, ui::type::kHeading);
    card.SetActive(false);
    // On the canvas, which is active from the start, so that it looks for the failure each frame.
    LoadFailedNotice& notice = loading.canvas->AddComponent<LoadFailedNotice>();
    notice.panel = &card;
    notice.loadingParts = loading.loadingParts;
    notice.message = ui::Label(card, "loadFailedText", LoadFailedNotice::kGenericText, {{0.5f, 0}, {0, 115}, {880, 80}},
                               ui::type::kBody)
                         .GetComponent<Text>();
    notice.reason = ui::Label(card, "loadFailedReason", "", {{0.5f, 0}, {0, 245}, {880, 150}}, ui::type::kCaption,
                              ui::palette::kQuiet)
                        .GetComponent<Text>();
    Button& home = ui::MakeButton(card, "btn.Home", "Main menu", {{0.5f, 1}, {0, -55}, {300, 70}}, [&notice] { notice.Home(); });
    ui::AddIcon(home, ui::glyph::kHome);
    home.role = ButtonRole::Back;  // Escape or pad B; the highlight and Return reach it as any button
}

}  // namespace

void BuildLoadScreen(Scene& scene) {
    LoadingCanvas loading = BuildLoadingCanvas(scene);
    AddLoadFailedCard(loading);
}

void BuildLoadScreenPressToContinue(Scene& scene) {
    LoadingCanvas loading = BuildLoadingCanvas(scene);
    SceneNode& label = ui::Label(*loading.canvas, "pressAnyKey", "Press any key to continue", {{0.5f, 0.5f}, {0, 110}, {700, 60}}, 34);
    label.AddComponent<PressAnyKeyToContinue>();
    loading.loadingParts.push_back(&label);
    AddLoadFailedCard(loading);
}
