#pragma once

#include <cstdint>
#include <string>

#include "ads/BannerPosition.h"
#include "platform/Component.h"

// Holds the ad networks' settings and, as it is created, reads the remote ad priorities, starts
// the EngineAds network and hands ids and the banner's placement to the adapters, which read
// them on their first frame. So it must be created no later than the adapters.
class AdsIds_Vok : public Component {
public:
    // The creation steps: remote priorities (or the offline ones), then the hand-overs.
    void Awake() override;
    // The configuration's validation: hands the Chartboost id and signature to Chartboost's
    // settings. The scene set-up calls it once, as its fields are set.
    void OnValidate();

    // Configured in the scene set-up.
    BannerPosition bannerPosition = BannerPosition::Bottom;
    BannerSize bannerSize = BannerSize::Banner;
    std::string chartboostId;
    std::string chartboostSignature;
    std::string adAppId;
    std::string adMobBanner;
    std::string adMobInterstitial;
    std::string applovinSdkKey;
    std::string engineAdsId;

    // Process-wide; never persisted.
    static bool CB_Promotion;         // Chartboost is asked only while this is true
    static std::int32_t adsCount;     // the interstitial scheduler's shared counter
    static std::int32_t AdPriority0;  // the network code each priority slot asks (0 Chartboost,
    static std::int32_t AdPriority1;  // 1 AdMob, 2 EngineAds, 3 AppLovin, any other none)
    static std::int32_t AdPriority2;
    static std::int32_t AdPriority3;
    static std::int32_t AdPriority4;  // read and stored; no slot asks it

    static void ResetState();
};
