#pragma once

#include <string>

// The Chartboost client library: interstitials cached and shown per named location. It starts
// by itself from its settings (the app id and signature); until then it caches nothing.
class ChartboostClient {
public:
    virtual ~ChartboostClient() = default;
    virtual void SetSettings(const std::string& appId, const std::string& appSignature) = 0;
    virtual bool HasInterstitial(const std::string& location) const = 0;
    virtual void ShowInterstitial(const std::string& location) = 0;
    virtual void CacheInterstitial(const std::string& location) = 0;
};
