/*
 * Plays Chartboost as a set of named locations that are cached and another of those still loading.
 * SetSettings has to come first; CacheInterstitial then asks the core for a load, and
 * ShowInterstitial uses the cached ad up. No events are sent: the game sees the result through
 * HasInterstitial.
 */
#include <set>

#include "platform/Log.h"
#include "platform/ads/detail/SandboxCore.h"

namespace detail {
namespace {

class SandboxChartboost final : public ChartboostClient {
public:
    explicit SandboxChartboost(std::shared_ptr<SandboxCore> core) : core_(*core) {}

    void SetSettings(const std::string& appId, const std::string& appSignature) override {
        // Calling this again with an empty value stops new caching but keeps what is already
        // cached.
        started_ = !appId.empty() && !appSignature.empty();
        core_.log().Info(started_ ? "Chartboost: started (sandbox)" : "Chartboost: not started: its app id or signature is empty");
    }
    bool HasInterstitial(const std::string& location) const override { return cached_.contains(location); }
    void ShowInterstitial(const std::string& location) override {
        if (!cached_.erase(location)) {
            core_.log().Info("Chartboost: no interstitial cached for " + location);
            return;
        }
        // The location goes back into the cache when another ad holds the screen, so the refused
        // show does not cost the ad.
        if (!core_.Open({AdNetworkId::Chartboost, location, false, nullptr})) cached_.insert(location);
    }
    void CacheInterstitial(const std::string& location) override {
        if (!started_) {
            core_.log().Info("Chartboost: not started; nothing is cached");
            return;
        }
        // insert reports false for a location that is already loading, which keeps it to one load
        // at a time.
        if (cached_.contains(location) || !loading_.insert(location).second) return;
        core_.Load(AdNetworkId::Chartboost, [this, location](bool filled) {
            loading_.erase(location);
            if (filled) {
                cached_.insert(location);
            } else {
                core_.log().Info("Chartboost: no interstitial to cache for " + location);
            }
        });
    }

private:
    SandboxCore& core_;  // outlives this client: both belong to the engine's AdNetworks
    bool started_ = false;
    std::set<std::string> cached_, loading_;
};

}  // namespace

std::unique_ptr<ChartboostClient> MakeSandboxChartboost(const std::shared_ptr<SandboxCore>& core) {
    return std::make_unique<SandboxChartboost>(core);
}

}  // namespace detail
