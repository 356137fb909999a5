/*
 * Plays a video network that keeps its own placements filled. Initialize starts a load for both
 * placements, a load without fill schedules a retry, and the end of a shown ad starts the next
 * load, so the game just asks IsReady and calls Show. The state of each placement lives in
 * placements_, and results reach the game through the core's event queue.
 */
#include <map>

#include "platform/Log.h"
#include "platform/ads/detail/SandboxCore.h"

namespace detail {
namespace {

// A placement that found no ad tries again after this many unscaled seconds, as the network does.
constexpr double kRetrySeconds = 5;

class SandboxEngineAds final : public EngineAdsClient {
public:
    explicit SandboxEngineAds(std::shared_ptr<SandboxCore> core) : core_(*core) {}

    void Initialize(const std::string& gameId, bool) override {
        if (gameId.empty()) {
            core_.log().Info("EngineAds: no game id; not initialised");
            return;
        }
        // Asked again with the same game id, the network keeps what it has loaded.
        if (initialized_ && gameId == gameId_) return;
        gameId_ = gameId;
        // Loads begun for an earlier game id cannot be recalled from the core. Each carries the
        // generation it began in, so one from generation 1 is ignored once the counter is 2.
        ++generation_;
        initialized_ = true;
        // Load returns early unless a placement is Empty, so old states have to go before the two
        // loads below.
        placements_.clear();
        core_.log().Info("EngineAds: initialised (sandbox)");
        Load(kDefaultPlacement, 0);
        Load(kRewardedPlacement, 0);
    }
    bool isInitialized() const override { return initialized_; }
    bool IsReady(const std::string& placementId) const override {
        auto it = placements_.find(Name(placementId));
        return it != placements_.end() && it->second == State::Ready;
    }
    void Show(const std::string& placementId, std::function<void(EngineAdsShowResult)> resultCallback) override {
        std::string placement = Name(placementId);
        // The result goes through the queue, so the game's callback does not run inside Show even
        // when the placement was not ready.
        auto report = [this, resultCallback](EngineAdsShowResult result) {
            if (resultCallback) core_.Post([resultCallback, result] { resultCallback(result); });
        };
        if (!IsReady(placement)) {
            core_.log().Info("EngineAds: placement " + placement + " is not ready");
            report(EngineAdsShowResult::Failed);
            return;
        }
        bool video = placement == kRewardedPlacement;
        bool opened = core_.Open({AdNetworkId::EngineAds, placement, video, [this, placement, report, video](AdNetworks::Ending how) {
                                      report(ResultOf(how, video));
                                      Load(placement, 0);
                                  }});
        if (!opened) {
            report(EngineAdsShowResult::Failed);
            return;
        }
        // The load that follows the ad's end depends on this, since it starts from Empty. A
        // refused show leaves the placement Ready.
        placements_[placement] = State::Empty;
    }

private:
    // Empty has to stay first: placements_[name] creates a missing entry with the value zero.
    enum class State { Empty, Loading, Ready };

    static std::string Name(const std::string& placementId) { return placementId.empty() ? kDefaultPlacement : placementId; }
    static EngineAdsShowResult ResultOf(AdNetworks::Ending how, bool video) {
        switch (how) {
            case AdNetworks::Ending::Finish: return EngineAdsShowResult::Finished;
            case AdNetworks::Ending::Fail: return EngineAdsShowResult::Failed;
            // Closing is the normal end of an interstitial and counts as Finished, but a rewarded
            // video closed before its end counts as Skipped.
            case AdNetworks::Ending::Close: return video ? EngineAdsShowResult::Skipped : EngineAdsShowResult::Finished;
            case AdNetworks::Ending::Skip: return EngineAdsShowResult::Skipped;
        }
        return EngineAdsShowResult::Failed;
    }

    void Load(const std::string& placement, double delay) {
        State& state = placements_[placement];
        if (state != State::Empty) return;
        state = State::Loading;
        core_.Load(AdNetworkId::EngineAds, [this, placement, generation = generation_](bool filled) {
            if (generation != generation_) return;  // loaded for an earlier initialisation
            // Looked up again by name, because the reference taken in Load does not survive
            // placements_.clear(). The state has to be Empty before the retry, or Load would
            // return at once.
            placements_[placement] = filled ? State::Ready : State::Empty;
            if (!filled) Load(placement, kRetrySeconds);
        }, delay);
    }

    SandboxCore& core_;  // outlives this client: both belong to the engine's AdNetworks
    bool initialized_ = false;
    std::string gameId_;
    int generation_ = 0;
    std::map<std::string, State> placements_;
};

}  // namespace

std::unique_ptr<EngineAdsClient> MakeSandboxEngineAds(const std::shared_ptr<SandboxCore>& core) {
    return std::make_unique<SandboxEngineAds>(core);
}

}  // namespace detail
