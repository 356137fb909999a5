#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdNetworks.h"
#include "platform/ads/AdScreen.h"

class Engine;
class Log;

namespace detail {

// What the four sandbox networks share: the clock their loads run on, the fill draws, the
// queue that delivers their events in the next Poll, and the one full-screen ad at a time.
// Ad objects that the game may hold beyond the engine (an AdMob banner in a static) keep only
// a weak pointer to it, so they do nothing once the engine has gone.
class SandboxCore {
public:
    static constexpr double kCloseAfterSeconds = 3;  // unscaled seconds before an interstitial can be closed
    static constexpr double kVideoSeconds = 15;      // unscaled seconds a rewarded video runs
    // The random stream (Engine::random) that decides whether a load fills.
    static constexpr const char* kRandomStream = "ads";

    struct FullScreen {
        AdNetworkId network;
        std::string placement;
        bool video = false;
        std::function<void(AdNetworks::Ending)> ended;  // called once, as the ad leaves the screen
    };

    explicit SandboxCore(Engine& engine);

    Engine& engine() const { return engine_; }
    Log& log() const;
    AdScreen& screen() { return screen_; }

    // Calls done(filled) in the first Poll at least the load time (plus extraSeconds) of
    // unscaled time from now.
    void Load(AdNetworkId network, std::function<void(bool filled)> done, double extraSeconds = 0);
    // Calls event in the next Poll.
    void Post(std::function<void()> event);
    // Puts an ad on the screen; false (and a log line) while another one shows.
    bool Open(FullScreen ad);
    bool End(AdNetworks::Ending how);
    std::optional<AdNetworks::Showing> showing() const;
    std::optional<double> lastInterstitialShownAt() const { return lastInterstitialAt_; }
    void ForceFill(AdNetworkId network, std::optional<bool> fill) { forced_[Index(network)] = fill; }
    int NextBannerId() { return ++lastBannerId_; }

    void Poll();

private:
    static std::size_t Index(AdNetworkId network) { return static_cast<std::size_t>(network); }
    bool Fills(AdNetworkId network);
    void UpdateScreen(double elapsed);

    struct PendingLoad {
        double due;
        std::uint64_t order;
        AdNetworkId network;
        std::function<void(bool)> done;
    };

    Engine& engine_;
    double loadSeconds_;
    std::array<double, 4> fillChance_{};
    std::array<std::optional<bool>, 4> forced_{};
    std::vector<PendingLoad> loads_;
    std::uint64_t nextOrder_ = 0;
    std::vector<std::function<void()>> events_;
    std::optional<FullScreen> showing_;
    double openedAt_ = 0;
    std::optional<double> lastInterstitialAt_;  // unscaled seconds
    int lastBannerId_ = 0;
    AdScreen screen_;
};

std::unique_ptr<AdMobClient> MakeSandboxAdMob(const std::shared_ptr<SandboxCore>& core);
std::unique_ptr<ChartboostClient> MakeSandboxChartboost(const std::shared_ptr<SandboxCore>& core);
std::unique_ptr<AppLovinClient> MakeSandboxAppLovin(const std::shared_ptr<SandboxCore>& core);
std::unique_ptr<EngineAdsClient> MakeSandboxEngineAds(const std::shared_ptr<SandboxCore>& core);

}  // namespace detail
