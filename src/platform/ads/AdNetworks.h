#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Settings.h"
#include "platform/ads/AdMobClient.h"
#include "platform/ads/AppLovinClient.h"
#include "platform/ads/ChartboostClient.h"
#include "platform/ads/EngineAdsClient.h"

class Engine;

namespace detail {
class SandboxCore;
}

enum class AdNetworkId { AdMob, Chartboost, AppLovin, EngineAds };

// The four ad networks the game talks to. Today each is a sandbox that behaves as its client
// library does, without a server: a load completes after kLoadSeconds of unscaled time and
// fills with the network's kFillChance (drawn from the seeded random source); a shown ad
// covers the screen with a test card that names the network and the placement, drawn by the
// game, and the game beneath takes no input until it ends. An interstitial can be closed after
// 3 s; a rewarded video runs 15 s with a skip button. Every callback and event arrives on the
// main thread in Poll(), never inside the call that caused it. No id, key or signature is ever
// written to the log.
class AdNetworks {
public:
    // How a full-screen ad ends: played to its end (an interstitial closed normally), skipped or
    // closed early, or failed.
    enum class Ending { Finish, Skip, Close, Fail };
    struct Showing {
        AdNetworkId network;
        std::string placement;
        bool video = false;
    };

    // Unscaled seconds a load takes: from 0 (the next poll) to an hour.
    static constexpr NumberSetting kLoadSeconds{"adLoadSeconds"};
    // Each network's chance (0 to 1) that a load finds an ad, by AdNetworkId.
    static constexpr NumberSetting kFillChance[] = {NumberSetting("adFillAdMob"), NumberSetting("adFillChartboost"),
                                                    NumberSetting("adFillAppLovin"), NumberSetting("adFillEngineAds")};
    // Declares the sandbox's settings with their defaults and ranges.
    static void DeclareSettings(Settings& settings);

    explicit AdNetworks(Engine& engine);
    ~AdNetworks();
    AdNetworks(const AdNetworks&) = delete;
    AdNetworks& operator=(const AdNetworks&) = delete;

    AdMobClient& admob();
    ChartboostClient& chartboost();
    AppLovinClient& appLovin();
    EngineAdsClient& engineAds();

    // Called once a frame by the engine: completes due loads, delivers events, runs the ad on
    // screen.
    void Poll();

    // For testers. The network's next loads fill (true) or find nothing (false); nullopt gives
    // the decision back to its fill setting.
    void ForceFill(AdNetworkId network, std::optional<bool> fill);
    std::optional<Showing> showing() const;
    // The unscaled time at which the last interstitial (a full-screen ad that is no video) went
    // on the screen; nothing before the first. A publisher's gap between interstitials is
    // measured from it.
    std::optional<double> lastInterstitialShownAt() const;
    // Ends the ad on screen as a player would; false when none shows.
    bool End(Ending how);

    // "admob", "chartboost", "applovin", "engineads".
    static std::optional<AdNetworkId> ParseKey(std::string_view key);
    static const char* KeyOf(AdNetworkId network);
    static const char* NameOf(AdNetworkId network);

private:
    std::shared_ptr<detail::SandboxCore> core_;
    std::unique_ptr<AdMobClient> admob_;
    std::unique_ptr<ChartboostClient> chartboost_;
    std::unique_ptr<AppLovinClient> appLovin_;
    std::unique_ptr<EngineAdsClient> engineAds_;
};
