#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ads/BannerPosition.h"
#include "platform/Component.h"
#include "platform/ads/AdMobClient.h"

// Owns the AdMob banner and interstitial: starts AdMob on its first frame, places the banner,
// and starts loading a fresh interstitial after every show, every close and every readiness
// test that finds none loaded. Survives every scene load; one runs per process, so a copy that
// a second load of its scene creates removes itself.
class AdMob_Vok : public Component {
public:
    void Start() override;

    static void RequestBanner();
    static void RequestInterstitial();
    static AdMobRequest createAdRequest();
    // True when the current interstitial has loaded; else starts a new load and answers false.
    static bool IsInterstitialReady();
    static void ShowInterstitial();
    static void HideBanner();
    static void DestroyBanner();

    // Process-wide.
    static std::shared_ptr<AdMobBannerView> bannerView;  // the current banner
    static std::shared_ptr<AdMobInterstitial> interstitial;
    static std::string bannerID;
    static std::string interstitialID;
    static std::optional<std::string> appId;  // absent until handed over
    static BannerSize bannerSize;
    static BannerPosition bannerPosition;
    static AdMobSize adSize;
    static AdMobPosition adPosition;

    static AdMobPosition ToAdMob(BannerPosition position);
    static AdMobSize ToAdMob(BannerSize size);
    static void ResetState();

private:
    // The banner a request replaced: it stays on the screen (a new request does not hide the
    // one before), and goes when the next request replaces it in turn, so banners never pile up.
    static std::shared_ptr<AdMobBannerView> previousBanner_;
    static AdMob_Vok* live_;
};
