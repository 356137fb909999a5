#include "scenes/menu/PromoWindow.h"

#include "game/GameSettings.h"
#include "platform/Engine.h"
#include "platform/ui/Image.h"
#include "promo/PromoSettings.h"
#include "promo/SelfCrossPromotionHandler.h"
#include "scenes/menu/MenuLayout.h"

namespace menu {

// A tile at the start screen's left, clear of its buttons: the icon (a tap on it opens the
// app's store page) and a "Get it" button that opens the same page.
void BuildPromoWindow(SceneNode& screen) {
    const Settings& settings = screen.engine().settings();
    SceneNode& promo = ui::Group(screen, "crossPromo", {kLeft, {130, 60}, {220, 320}});
    SelfCrossPromotionHandler& handler = promo.AddComponent<SelfCrossPromotionHandler>();
    handler.logOn = settings.Get(PromoSettings::kLogOn);
    handler.configFileUrl = settings.Get(PromoSettings::kDescriptorUrl);
    handler.platformSuffix = settings.Get(PromoSettings::kPlatformSuffix);
    handler.storeAddress = settings.Get(GameSettings::kStoreAddress);

    SceneNode& window = ui::Panel(promo, "crossPromoWindow", {kCentre, {0, 0}, {220, 320}}, ui::palette::kCard);
    ui::Label(window, "title", "More games", {kTop, {0, 30}, {200, 40}}, ui::type::kBody, ui::palette::kTaxiYellow);
    // The button is the icon itself: its own plate is clear, so the icon's rounded corners show.
    SceneNode& play = ui::Panel(window, "PlayBtn", {kCentre, {0, -8}, {180, 180}}, Color{0, 0, 0, 0});
    handler.PlayBtn = &play.AddComponent<Button>();
    SceneNode& icon = ui::Panel(play, "PromoImage", {kCentre, {0, 0}, {180, 180}}, Color{1, 1, 1, 1});
    handler.PromoImage = icon.GetComponent<Image>();
    handler.PromoImage->raycastTarget = false;  // the tap goes to the button beneath
    handler.PromoImage->enabled = false;
    handler.OkBtn = &ui::MakeButton(window, "OkBtn", "Get it", {kBottom, {0, -36}, {190, 52}}, nullptr, ui::palette::kGood);
    window.SetActive(false);
    handler.crossPromoWindow = &window;
}

}  // namespace menu
