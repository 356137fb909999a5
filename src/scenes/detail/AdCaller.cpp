#include "scenes/detail/AdCaller.h"

#include "ads/AdsIds_Vok.h"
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
    SceneNode& card = ui::Panel(panel, "card", {{0.5f, 0.5f}, {0, 0}, {360, 100}}, ui::palette::kPanel);
    card.GetComponent<Image>()->raycastTarget = false;
    ui::Label(card, "loadingText", "Loading ad...", {{0.5f, 0.5f}, {0, 0}, {340, 80}}, 34);
    panel.AddComponent<DestroyAdsLoadPannel>();
}

// Shows a fresh loading panel over the screen at each opening that may lead to an ad (the
// panel removes itself): not without a network, nor on the first main menu of a run.
class AdsLoadPanelSpawner : public Component {
public:
    AdsLoadPanelSpawner(SceneNode& screen, AdLocation location) : screen_(screen), location_(location) {}
    void OnEnable() override {
        if (!engine().network().IsReachable()) return;
        if (location_ == AdLocation::MainMenu && AdsIds_Vok::adsCount == 0) return;
        engine().Instantiate(BuildLoadPanel, {}, {}, &screen_);
    }

private:
    SceneNode& screen_;
    AdLocation location_;
};

}  // namespace

AdsCallerVok& AddAdCaller(SceneNode& screen, AdLocation location) {
    SceneNode& node = screen.AddChild("AdsCallerVok");
    AdsCallerVok& caller = node.AddComponent<AdsCallerVok>();
    caller.adLocation = location;
    node.AddComponent<AdsLoadPanelSpawner>(screen, location);
    return caller;
}
