#pragma once

#include "platform/Settings.h"

// The ad networks' ids, keys and the signature the game hands to them. Their defaults are
// harmless placeholders for the sandbox networks; none of them is ever written to the log.
// Beside them, the publisher's cap on how often interstitials come.
namespace AdSettings {

inline constexpr TextSetting kAdMobAppId{"adMobAppId"};
inline constexpr TextSetting kAdMobBannerId{"adMobBannerId"};
inline constexpr TextSetting kAdMobInterstitialId{"adMobInterstitialId"};
inline constexpr TextSetting kAdMobTestDeviceId{"adMobTestDeviceId"};
inline constexpr TextSetting kChartboostAppId{"chartboostAppId"};
inline constexpr TextSetting kChartboostSignature{"chartboostSignature"};
inline constexpr TextSetting kAppLovinSdkKey{"appLovinSdkKey"};
inline constexpr TextSetting kEngineAdsGameId{"engineAdsGameId"};
// Unscaled seconds from the last interstitial's showing within which a screen's placement asks
// for none (AdsCallerVok); 0, the default, lets every placement ask.
inline constexpr NumberSetting kInterstitialMinGapSeconds{"interstitialMinGapSeconds"};

void Declare(Settings& settings);

}  // namespace AdSettings
