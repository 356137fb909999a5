/*
 * Fills the process-wide ad settings at creation, from the remote configuration when the network
 * is reachable and from fixed defaults otherwise, then passes this component's configured ids on
 * to the adapters. The same defaults stand in the definitions, in ResetState and in both branches
 * of Awake, so a changed default has to be changed in all of them.
 */
#include "ads/AdsIds_Vok.h"

#include "ads/AdMob_Vok.h"
#include "ads/Lovin_Vok.h"
#include "platform/Engine.h"
#include "platform/ProcessWide.h"

bool AdsIds_Vok::CB_Promotion = false;
std::int32_t AdsIds_Vok::adsCount = 0;
std::int32_t AdsIds_Vok::AdPriority0 = 0;
std::int32_t AdsIds_Vok::AdPriority1 = 1;
std::int32_t AdsIds_Vok::AdPriority2 = 2;
std::int32_t AdsIds_Vok::AdPriority3 = 3;
std::int32_t AdsIds_Vok::AdPriority4 = 4;

namespace {

ProcessWide::Registration resetAdsIds(&AdsIds_Vok::ResetState);

}  // namespace

void AdsIds_Vok::ResetState() {
    CB_Promotion = false;
    // Awake leaves this counter as it is, so it carries on when the component is created again.
    adsCount = 0;
    AdPriority0 = 0;
    AdPriority1 = 1;
    AdPriority2 = 2;
    AdPriority3 = 3;
    AdPriority4 = 4;
}

void AdsIds_Vok::Awake() {
    if (engine().network().IsReachable()) {
        // The values held now; a download still under way does not hold this up.
        const RemoteConfig& remote = engine().remoteConfig();
        AdPriority0 = remote.GetInt("AdPriority0", 0);
        AdPriority1 = remote.GetInt("AdPriority1", 1);
        AdPriority2 = remote.GetInt("AdPriority2", 2);
        AdPriority3 = remote.GetInt("AdPriority3", 3);
        AdPriority4 = remote.GetInt("AdPriority4", 4);
        CB_Promotion = remote.GetBool("CB_promotion", false);
    } else {
        // Assigned afresh, so that values read online by an earlier creation do not stay in force
        // offline.
        AdPriority0 = 0;
        AdPriority1 = 1;
        AdPriority2 = 2;
        AdPriority3 = 3;
        AdPriority4 = 4;
        CB_Promotion = false;
    }
    AdMob_Vok::bannerPosition = bannerPosition;
    AdMob_Vok::bannerSize = bannerSize;
    engine().ads().engineAds().Initialize(engineAdsId, false);
    AdMob_Vok::bannerID = adMobBanner;
    AdMob_Vok::interstitialID = adMobInterstitial;
    AdMob_Vok::appId = adAppId;
    Lovin_Vok::sdkKey = applovinSdkKey;
}

void AdsIds_Vok::OnValidate() { engine().ads().chartboost().SetSettings(chartboostId, chartboostSignature); }
