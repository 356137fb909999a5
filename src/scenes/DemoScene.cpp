/*
 * Builds the demo as one canvas of labels and buttons plus a "demo" node carrying the logic
 * components. Widgets that a component needs are made first and handed over as pointers; buttons
 * come after their component, because their click callbacks hold a reference to it. A click
 * therefore goes straight from button to component method, and those components must stay alive
 * and in place as long as the buttons can fire.
 */
#include "scenes/DemoScene.h"

#include "ads/ShowAds_Vok.h"
#include "menus/Example.h"
#include "platform/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "scenes/demo/DemoClock.h"
#include "scenes/demo/DemoCounter.h"
#include "scenes/detail/UiBuilder.h"

using ui::Place;

namespace {

// Anchors to the {0, 0} corner, so positions are plain offsets from the top left: x 640 is the
// middle of a 1280-wide layout.
Place TopLeft(Vec2 at, Vec2 size) { return {{0, 0}, at, size}; }

}  // namespace

void BuildDemoScene(Scene& scene) {
    SceneNode& canvas = scene.root().AddChild("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<Image>(Color{0.15f, 0.17f, 0.22f, 1});

    ui::Label(canvas, "title", "pizzacab engine demo", TopLeft({640, 80}, {500, 60}), 36);
    // Both readouts start empty; their Text components are passed to the clock and the counter
    // below.
    SceneNode& clockText = ui::Label(canvas, "clockText", "", TopLeft({640, 180}, {500, 60}), 36);
    SceneNode& pointsText = ui::Label(canvas, "pointsText", "", TopLeft({640, 250}, {500, 60}), 36);

    SceneNode& panel = ui::Panel(canvas, "panel", TopLeft({1040, 360}, {360, 200}), Color{0.25f, 0.3f, 0.4f, 1});
    panel.AddChild("panelText").AddComponent<Text>("A panel", 40, ui::palette::kInk);
    // Hidden at the start, and its text with it, until the counter's toggle brings it up.
    panel.SetActive(false);

    SceneNode& logic = scene.root().AddChild("demo");
    DemoClock& clock = logic.AddComponent<DemoClock>();
    clock.label = clockText.GetComponent<Text>();
    DemoCounter& counter = logic.AddComponent<DemoCounter>();
    counter.pointsText = pointsText.GetComponent<Text>();
    counter.panel = &panel;

    Vec2 size{260, 70};
    ui::MakeButton(canvas, "btn.AddPoint", "Add point", TopLeft({240, 360}, size), [&counter] { counter.AddPoint(); });
    ui::MakeButton(canvas, "btn.TogglePanel", "Panel", TopLeft({240, 450}, size), [&counter] { counter.TogglePanel(); });
    // Pause and Resume share one method and differ only in the flag they pass.
    ui::MakeButton(canvas, "btn.Pause.true", "Pause", TopLeft({240, 540}, size), [&counter] { counter.Pause(true); });
    ui::MakeButton(canvas, "btn.Pause.false", "Resume", TopLeft({540, 540}, size), [&counter] { counter.Pause(false); });
    ui::MakeButton(canvas, "btn.Reload", "Reload", TopLeft({240, 630}, size), [&counter] { counter.Reload(); });
    ui::MakeButton(canvas, "btn.Quit", "Quit", TopLeft({540, 630}, size), [&counter] { counter.Quit(); });

    // The example scene, loaded straight through or held until a key.
    Example& example = logic.AddComponent<Example>();
    ui::MakeButton(canvas, "btn.Loadlevel", "Big scene", TopLeft({1040, 540}, size), [&example] { example.Loadlevel(); });
    ui::MakeButton(canvas, "btn.Loadlevel2", "Big scene (hold)", TopLeft({1040, 630}, size), [&example] { example.Loadlevel2(); });

    // The sandbox ad networks, one button per show operation worth trying by hand.
    ShowAds_Vok& ads = logic.AddComponent<ShowAds_Vok>();
    Vec2 adSize{240, 46};
    // Takes the show operation as a member pointer, so one helper serves every ad button; it
    // accepts only methods with no arguments and no result.
    auto adButton = [&](const char* name, const char* caption, Vec2 at, void (ShowAds_Vok::*show)()) {
        // The pointer is captured by value because the parameter is gone once this helper returns,
        // long before a click.
        ui::MakeButton(canvas, name, caption, TopLeft(at, adSize), [&ads, show] { (ads.*show)(); });
    };
    adButton("btn.AdMobInterstitial", "AdMob interstitial", {150, 110}, &ShowAds_Vok::AdMobInterstitial);
    adButton("btn.AdMobBanner", "AdMob banner", {150, 165}, &ShowAds_Vok::AdMobBanner);
    adButton("btn.HideAdMobBanner", "Hide banner", {150, 220}, &ShowAds_Vok::HideAdMobBanner);
    adButton("btn.ShowRewardedAd", "Rewarded video", {1130, 110}, &ShowAds_Vok::ShowRewardedAd);
    adButton("btn.ShowAppLovinRewarded", "AppLovin video", {1130, 165}, &ShowAds_Vok::ShowAppLovinRewarded);
    adButton("btn.ChartBoost", "Chartboost", {1130, 220}, &ShowAds_Vok::ChartBoost);
}
