/*
 * Registers a default and a description for each ad setting the header names, under the same
 * constants that readers later pass to Get. The ids and keys are text; the interstitial gap is a
 * number with limits.
 */
#include "ads/AdSettings.h"

#include <string>

#include "platform/Settings.h"

void AdSettings::Declare(Settings& settings) {
    settings.Declare(kAdMobAppId, std::string("sandbox-admob-app"), "the AdMob app id");
    settings.Declare(kAdMobBannerId, std::string("sandbox-admob-banner"), "the AdMob ad-unit id of the banner");
    settings.Declare(kAdMobInterstitialId, std::string("sandbox-admob-interstitial"),
                     "the AdMob ad-unit id of the interstitial");
    settings.Declare(kAdMobTestDeviceId, std::string("000000000000000"),
                     "the test device (a 15-digit device identifier) registered in every AdMob request");
    settings.Declare(kChartboostAppId, std::string("sandbox-chartboost-app"), "the Chartboost app id");
    settings.Declare(kChartboostSignature, std::string("sandbox-chartboost-signature"), "the Chartboost app signature");
    settings.Declare(kAppLovinSdkKey, std::string("sandbox-applovin-key"), "the AppLovin SDK key");
    settings.Declare(kEngineAdsGameId, std::string("sandbox-engineads-game"), "the EngineAds game id");
    // The limits are 0 and 86400 seconds, one day. The default 0.0 switches the gap off, since
    // AdsCallerVok applies it only when it is above zero.
    settings.Declare(kInterstitialMinGapSeconds, 0.0, {0, 86400},
                     "seconds after an interstitial showed within which no other is asked for (0: every placement asks)");
}
