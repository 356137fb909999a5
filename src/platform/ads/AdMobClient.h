#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The AdMob client library, as narrow as the game uses it: banner views and interstitials,
// each with its five events. Every event arrives on the main thread, in a later frame than the
// call that caused it. An ad the game lets go of is freed, yet a load it had under way still
// reports how it ended, to the handlers the ad had; an ad the game destroyed reports nothing.

// AdMob's own numbering: Top comes first.
enum class AdMobPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };
enum class AdMobSize { Banner, SmartBanner, MediumRectangle, IABBanner, Leaderboard };

struct AdMobRequest {
    std::vector<std::string> testDevices;
};

struct AdMobEvents {
    std::function<void()> onAdLoaded;
    std::function<void(const std::string& message)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void()> onAdClosed;
    std::function<void()> onAdLeavingApplication;
};

// A banner shows by itself once loaded, at its position, until hidden or destroyed. It goes
// from the screen when the last reference to it is dropped.
class AdMobBannerView {
public:
    virtual ~AdMobBannerView() = default;
    virtual void LoadAd(const AdMobRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    AdMobEvents events;
};

// A full-screen ad, shown once after it has loaded.
class AdMobInterstitial {
public:
    virtual ~AdMobInterstitial() = default;
    virtual void LoadAd(const AdMobRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
    AdMobEvents events;
};

class AdMobClient {
public:
    virtual ~AdMobClient() = default;
    virtual void Initialize(const std::string& appId) = 0;
    virtual std::shared_ptr<AdMobBannerView> CreateBanner(const std::string& adUnitId, AdMobSize size,
                                                          AdMobPosition position) = 0;
    virtual std::shared_ptr<AdMobInterstitial> CreateInterstitial(const std::string& adUnitId) = 0;
};
