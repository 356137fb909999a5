#pragma once

class Settings;

// The ad networks' ids, keys and the signature the game hands to them. Their defaults are
// harmless placeholders for the sandbox networks; none of them is ever written to the log.
namespace AdSettings {

inline constexpr const char* kAdMobAppId = "adMobAppId";
inline constexpr const char* kAdMobBannerId = "adMobBannerId";
inline constexpr const char* kAdMobInterstitialId = "adMobInterstitialId";
inline constexpr const char* kAdMobTestDeviceId = "adMobTestDeviceId";
inline constexpr const char* kChartboostAppId = "chartboostAppId";
inline constexpr const char* kChartboostSignature = "chartboostSignature";
inline constexpr const char* kAppLovinSdkKey = "appLovinSdkKey";
inline constexpr const char* kEngineAdsGameId = "engineAdsGameId";

void Declare(Settings& settings);

}  // namespace AdSettings
