#pragma once

#include "platform/Component.h"
#include "platform/ads/EngineAdsClient.h"

class SceneNode;

// Show operations, one or more per ad network, for buttons to bind to; no code calls them. On
// its first frame it asks Chartboost to cache an interstitial for each of the game's locations,
// once per process as the adapters start once: the splash's copy does it at launch, so that the
// selection screen's "Static" ad and the end-of-level "GameLoopEnd" ad, which nothing else
// caches, are there when the player reaches them. A later copy (the developers' demo scene)
// only holds its buttons.
class ShowAds_Vok : public Component {
public:
    void Start() override;

    void ChartBoostMMEnd();
    void ChartBoostGLEnd();
    void ChartBoostStatic();
    void ChartBoost();
    void AdMobBanner();
    void AdMobInterstitial();
    void HideAdMobBanner();
    void DestroyAdMobBanner();
    void ShowAppLovin();
    void ShowAppLovinRewarded();
    void ShowAppLovinBanner();
    void HideAppLovinBanner();
    void DestroyAppLovinBanner();
    void ShowVungle();
    void VungleRewarded();
    void ShowEngineAds();
    void EnableRewarded();
    void EnableSimple();
    void ShowEngineAdsRewardedAd();
    void ShowRewardedAd();
    // The end of an EngineAds rewarded video: a finished one pays, a skipped or failed one does not.
    static void HandleShowResult(EngineAdsShowResult result);

    // Configured in the scene set-up: the screen's simple-ad and rewarded-ad nodes; either may
    // be absent.
    SceneNode* simple = nullptr;
    SceneNode* rewarded = nullptr;

    static void ResetState();

private:
    void SwitchBothOff();
    // Shows Chartboost's interstitial for `location` when one is cached, else asks for one.
    void ShowOrCacheChartboost(const char* location);

    static bool precached_;  // process-wide: a first frame has asked for the four locations
};
