#include "scenes/detail/AdCaller.h"

#include "ads/DestroyAdsLoadPannel.h"
#include "platform/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "scenes/detail/UiBuilder.h"

namespace {

// A dim layer with a card; neither takes taps, so a quick player loses none while it shows.
void BuildLoadPanel(SceneNode& panel, ui::Place place, int fontSize) {
    panel.SetName("AdsLoadPannel");
    panel.AddComponent<UiRect>(Vec2{0.5f, 0.5f}, Vec2{0, 0}, Vec2{1280, 720});
    panel.AddComponent<Image>(Color{0.02f, 0.03f, 0.05f, 0.5f}).raycastTarget = false;
    SceneNode& card = ui::Panel(panel, "card", place, ui::palette::kPanel);
    card.GetComponent<Image>()->raycastTarget = false;
    ui::Label(card, "loadingText", "Loading ad...", {{0.5f, 0.5f}, {0, 0}, {place.size.x - 20, 64}}, fontSize);
    panel.AddComponent<DestroyAdsLoadPannel>();
}

}  // namespace

AdsCallerVok& AddAdCaller(SceneNode& screen, AdLocation location) {
    SceneNode& node = screen.AddChild("AdsCallerVok");
    AdsCallerVok& caller = node.AddComponent<AdsCallerVok>();
    caller.adLocation = location;
    // Where it cannot lie over a button the player is about to press: in the middle of the start
    // screen, in the 290 pixels between its two columns of buttons (clear of the highlight round
    // PLAY too); below the cards everywhere else (the level-end cards end at line 620).
    bool startScreen = location == AdLocation::MainMenu;
    const ui::Place place = startScreen ? ui::Place{{0.5f, 0.5f}, {0, 0}, {240, 76}} : ui::Place{{0.5f, 1}, {0, -50}, {360, 76}};
    const int fontSize = startScreen ? 28 : 34;
    // A fresh panel over the screen at each request that may lead to an ad; it removes itself.
    caller.adRequested.Subscribe([&screen, place, fontSize] {
        screen.engine().Instantiate([place, fontSize](SceneNode& panel) { BuildLoadPanel(panel, place, fontSize); }, {}, {}, &screen);
    });
    return caller;
}
