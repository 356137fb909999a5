#pragma once

#include <functional>
#include <string>

// The engine's own video ad network: placements that load by themselves once the network is
// initialised, and again after each show. The empty placement id means the default placement
// (an interstitial video); "rewardedVideo" is the rewarded one.
enum class EngineAdsShowResult { Failed = 0, Skipped = 1, Finished = 2 };

class EngineAdsClient {
public:
    static constexpr const char* kDefaultPlacement = "video";
    static constexpr const char* kRewardedPlacement = "rewardedVideo";

    virtual ~EngineAdsClient() = default;
    // Initialising again with the same game id changes nothing.
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool isInitialized() const = 0;
    virtual bool IsReady(const std::string& placementId = "") const = 0;
    // The result callback is called once, when the ad ends (Failed at once, in the next frame,
    // when the placement was not ready).
    virtual void Show(const std::string& placementId = "",
                      std::function<void(EngineAdsShowResult)> resultCallback = {}) = 0;
};
