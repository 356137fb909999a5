/*
 * Turns each button press into a direct call on one ad network, checking first that an
 * interstitial or video is ready. A Chartboost press that finds nothing cached asks for an ad
 * instead, while the other networks' interstitial and video presses then show nothing. Rewards are
 * paid by two routes: EngineAds reports back to HandleShowResult, while AppLovin videos start
 * through Lovin_Vok, which pays when the approval event arrives. The screen's two ad nodes are
 * switched off before several of these operations, so a press can clear them even when no ad
 * follows.
 */
#include "ads/ShowAds_Vok.h"

#include "ads/AdMob_Vok.h"
#include "ads/ChartboostLocations.h"
#include "ads/Lovin_Vok.h"
#include "game/Data.h"
#include "platform/Engine.h"
#include "platform/ProcessWide.h"
#include "platform/SceneNode.h"

using namespace ChartboostLocations;

bool ShowAds_Vok::precached_ = false;

namespace {

ProcessWide::Registration resetShowAds(&ShowAds_Vok::ResetState);

}  // namespace

// Once the flag is cleared, the next Start goes through the Chartboost locations again.
void ShowAds_Vok::ResetState() { precached_ = false; }

void ShowAds_Vok::Start() {
    if (precached_) return;
    // Set before any request goes out and not undone if one brings no ad; from then on a location
    // is asked for again only when its show method finds it empty.
    precached_ = true;
    ChartboostClient& chartboost = engine().ads().chartboost();
    for (const char* location : {kMainMenuEnd, kMainMenuStart, kStatic, kGameLoopEnd}) {
        if (chartboost.HasInterstitial(location)) continue;
        chartboost.CacheInterstitial(location);
        // This compares addresses, not text; it matches because location was copied from this same
        // constant in the list above.
        if (location == kMainMenuStart) engine().log().Info("Cache ChartBoost MM Start");
    }
}

void ShowAds_Vok::ShowOrCacheChartboost(const char* location) {
    ChartboostClient& chartboost = engine().ads().chartboost();
    if (chartboost.HasInterstitial(location)) {
        chartboost.ShowInterstitial(location);
    } else {
        // This press shows nothing; the ad asked for here can serve a later one.
        chartboost.CacheInterstitial(location);
    }
}

void ShowAds_Vok::ChartBoostMMEnd() { ShowOrCacheChartboost(kMainMenuEnd); }
void ShowAds_Vok::ChartBoostGLEnd() { ShowOrCacheChartboost(kGameLoopEnd); }
void ShowAds_Vok::ChartBoostStatic() { ShowOrCacheChartboost(kStatic); }

void ShowAds_Vok::ChartBoost() {
    ChartboostClient& chartboost = engine().ads().chartboost();
    engine().log().Info("ChartBoost MainMenuStart");
    if (chartboost.HasInterstitial(kMainMenuStart)) {
        chartboost.ShowInterstitial(kMainMenuStart);
        engine().log().Info("ChartBoost Shown MainMenuStart");
    } else {
        engine().log().Info("ChartBoost not available MainMenuStart");
        chartboost.CacheInterstitial(kMainMenuStart);
    }
}

void ShowAds_Vok::AdMobBanner() { AdMob_Vok::RequestBanner(); }

void ShowAds_Vok::AdMobInterstitial() {
    if (AdMob_Vok::IsInterstitialReady()) AdMob_Vok::ShowInterstitial();
}

void ShowAds_Vok::HideAdMobBanner() { AdMob_Vok::HideBanner(); }
void ShowAds_Vok::DestroyAdMobBanner() { AdMob_Vok::DestroyBanner(); }

void ShowAds_Vok::ShowAppLovin() {
    AppLovinClient& applovin = engine().ads().appLovin();
    if (applovin.HasPreloadedInterstitial()) applovin.ShowInterstitial();
}

void ShowAds_Vok::ShowAppLovinRewarded() {
    SwitchBothOff();
    AppLovinClient& applovin = engine().ads().appLovin();
    // Going through Lovin_Vok arms the payout first; an approval that arrives unarmed is logged
    // and not paid.
    if (applovin.IsIncentInterstitialReady()) Lovin_Vok::ShowRewardedVideo(applovin);
}

void ShowAds_Vok::ShowAppLovinBanner() { engine().ads().appLovin().ShowAd(AppLovinClient::kCenter, AppLovinClient::kBottom); }
void ShowAds_Vok::HideAppLovinBanner() { engine().ads().appLovin().HideAd(); }
void ShowAds_Vok::DestroyAppLovinBanner() {}

// Vungle is not one of the game's networks: these only clear the screen's ad nodes.
void ShowAds_Vok::ShowVungle() { SwitchBothOff(); }
void ShowAds_Vok::VungleRewarded() { SwitchBothOff(); }

void ShowAds_Vok::ShowEngineAds() {
    // Both nodes go off before the readiness check, so with no ad ready the screen is left with
    // neither.
    SwitchBothOff();
    EngineAdsClient& engineAds = engine().ads().engineAds();
    if (!engineAds.IsReady()) return;
    SetActiveIfPresent(simple, true);
    engineAds.Show();
}

void ShowAds_Vok::EnableRewarded() { SetActiveIfPresent(rewarded, true); }
void ShowAds_Vok::EnableSimple() { SetActiveIfPresent(simple, true); }

void ShowAds_Vok::ShowEngineAdsRewardedAd() {
    SwitchBothOff();
    EngineAdsClient& engineAds = engine().ads().engineAds();
    if (engineAds.IsReady(EngineAdsClient::kRewardedPlacement)) {
        engineAds.Show(EngineAdsClient::kRewardedPlacement, &ShowAds_Vok::HandleShowResult);
    }
}

// EngineAds comes first and AppLovin is the fallback: with both ready only EngineAds plays, with
// neither nothing happens. The ad nodes stay as they are.
void ShowAds_Vok::ShowRewardedAd() {
    EngineAdsClient& engineAds = engine().ads().engineAds();
    AppLovinClient& applovin = engine().ads().appLovin();
    if (engineAds.IsReady(EngineAdsClient::kRewardedPlacement)) {
        engineAds.Show(EngineAdsClient::kRewardedPlacement, &ShowAds_Vok::HandleShowResult);
    } else if (applovin.IsIncentInterstitialReady()) {
        Lovin_Vok::ShowRewardedVideo(applovin);
    }
}

void ShowAds_Vok::HandleShowResult(EngineAdsShowResult result) {
    // Being static, this has no component to reach the engine through, so it takes the current
    // one.
    Log& log = Engine::Current().log();
    switch (result) {
        case EngineAdsShowResult::Finished:
            log.Info("The ad was successfully shown.");
            Data::RewardedAdWatched();
            break;
        case EngineAdsShowResult::Skipped:
            log.Info("The ad was skipped before reaching the end.");
            break;
        case EngineAdsShowResult::Failed:
            log.Error("The ad failed to be shown.");
            break;
    }
}

void ShowAds_Vok::SwitchBothOff() {
    SetActiveIfPresent(rewarded, false);
    SetActiveIfPresent(simple, false);
}
