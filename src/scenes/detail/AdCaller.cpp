#include "scenes/detail/AdCaller.h"

#include "ads/DestroyAdsLoadPannel.h"
#include "platform/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "scenes/detail/UiBuilder.h"

namespace {

// A dim layer with a card; neither takes taps, so a quick player loses none while it shows.
void BuildLoadPanel(SceneNode& panel) {
    panel.SetName("AdsLoadPannel");
    panel.AddComponent<UiRect>(Vec2{0.5f, 0.5f}, Vec2{0, 0}, Vec2{1280, 720});
    panel.AddComponent<Image>(Color{0.02f, 0.03f, 0.05f, 0.5f}).raycastTarget = false;
    // At the bottom, below the cards of the screens that ask for ads (the level-end cards end at
    // line 620), so that it never lies over the button the player is about to press.
    SceneNode& card = ui::Panel(panel, "card", {{0.5f, 1}, {0, -50}, {360, 76}}, ui::palette::kPanel);
    card.GetComponent<Image>()->raycastTarget = false;
    ui::Label(card, "loadingText", "Loading ad...", {{0.5f, 0.5f}, {0, 0}, {340, 64}}, 34);
    panel.AddComponent<DestroyAdsLoadPannel>();
}

}  // namespace

AdsCallerVok& AddAdCaller(SceneNode& screen, AdLocation location) {
    SceneNode& node = screen.AddChild("AdsCallerVok");
    AdsCallerVok& caller = node.AddComponent<AdsCallerVok>();
    caller.adLocation = location;
    // A fresh panel over the screen at each request that may lead to an ad; it removes itself.
    caller.adRequested.Subscribe([&screen] { screen.engine().Instantiate(BuildLoadPanel, {}, {}, &screen); });
    return caller;
}
