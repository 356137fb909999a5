#include "scenes/SplashScene.h"

#include "ads/AdMob_Vok.h"
#include "ads/AdSettings.h"
#include "ads/AdsIds_Vok.h"
#include "ads/Lovin_Vok.h"
#include "ads/ShowAds_Vok.h"
#include "game/Data.h"
#include "game/GameConstants.h"
#include "menus/SceneSwitch_Vok.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/Settings.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "scenes/detail/UiBuilder.h"

namespace {

constexpr int kSplashSeconds = 3;

// The ad configuration, the two adapters that survive every load, and the show operations,
// whose first frame asks Chartboost to cache every location the menus and the level's end show
// at. The configuration comes first, so its creation step has handed the ids over (and started
// Chartboost) before any of the others' first frame.
void AddAdKit(SceneNode& root) {
    const Settings& settings = root.engine().settings();
    AdsIds_Vok& ids = root.AddChild("AdsIds").AddComponent<AdsIds_Vok>();
    ids.bannerPosition = BannerPosition::Bottom;
    ids.bannerSize = BannerSize::Banner;
    ids.chartboostId = settings.Get(AdSettings::kChartboostAppId);
    ids.chartboostSignature = settings.Get(AdSettings::kChartboostSignature);
    ids.adAppId = settings.Get(AdSettings::kAdMobAppId);
    ids.adMobBanner = settings.Get(AdSettings::kAdMobBannerId);
    ids.adMobInterstitial = settings.Get(AdSettings::kAdMobInterstitialId);
    ids.applovinSdkKey = settings.Get(AdSettings::kAppLovinSdkKey);
    ids.engineAdsId = settings.Get(AdSettings::kEngineAdsGameId);
    ids.OnValidate();
    root.AddChild("AdMob_Vok").AddComponent<AdMob_Vok>();
    root.AddChild("Lovin_Vok").AddComponent<Lovin_Vok>();
    root.AddChild("ShowAds_Vok").AddComponent<ShowAds_Vok>();
}

}  // namespace

void BuildSplashScene(Scene& scene) {
    SceneNode& root = scene.root();
    root.AddChild("Data").AddComponent<Data>();
    AddAdKit(root);
    root.AddChild("SceneSwitch").AddComponent<SceneSwitch_Vok>().time = kSplashSeconds;

    SceneNode& canvas = root.AddChild("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<Image>(Color{0.98f, 0.78f, 0.1f, 1});
    // Added before the labels because later siblings draw on top. The name is drawn in taxi yellow
    // and the canvas behind is yellow too, so this dark band is what makes it readable.
    ui::Panel(canvas, "stripe", {{0.5f, 0.5f}, {0, 0}, {1280, 200}}, ui::palette::kDarkInk);
    ui::Label(canvas, "gameName", GameConstants::_GameName, {{0.5f, 0.5f}, {0, -20}, {1000, 120}}, 110, ui::palette::kTaxiYellow);
    ui::Label(canvas, "tagline", "a city, a cab and a lot of pizza", {{0.5f, 0.5f}, {0, 60}, {1000, 40}}, 30);
}
