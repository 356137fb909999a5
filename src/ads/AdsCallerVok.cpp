/*
 * Handles a screen's ad request in three stages: checks as the node is enabled, an asynchronous
 * connectivity probe, then a choice of network by location. Main menu, selection and pause follow
 * fixed orders, while the game end walks the priority slots held in AdsIds_Vok. In that walk
 * AdSequence and the slot routines call each other, sharing count as their position; it stays on
 * this object between requests. Exceptions thrown by the ad networks' calls during a choice or a
 * walk are caught and logged here.
 */
#include "ads/AdsCallerVok.h"

#include <exception>
#include <optional>
#include <string>

#include "ads/AdMob_Vok.h"
#include "ads/AdSettings.h"
#include "ads/ChartboostLocations.h"
#include "ads/AdsIds_Vok.h"
#include "game/PrefKeys.h"
#include "platform/Engine.h"
#include "platform/WeakRef.h"

using namespace ChartboostLocations;

void AdsCallerVok::OnEnable() { WaitToAdLoad(); }

// --- Connectivity ------------------------------------------------------------------------

bool AdsCallerVok::FirstMainMenuOfRun() const { return adLocation == AdLocation::MainMenu && AdsIds_Vok::adsCount == 0; }

// With a gap of 60 and an ad shown at 100, a request at 159 is too soon and one at 160 passes.
// Unscaled time keeps running while the pause screen holds the time scale at 0, so the gap runs
// out there too. With no interstitial recorded yet, nothing is too soon.
bool AdsCallerVok::TooSoonAfterLastInterstitial() const {
    double gap = engine().settings().Get(AdSettings::kInterstitialMinGapSeconds);
    std::optional<double> last = engine().ads().lastInterstitialShownAt();
    return gap > 0 && last && engine().time().unscaledTime() - *last < gap;
}

void AdsCallerVok::WaitToAdLoad() {
    if (!engine().network().IsReachable()) return;
    // Within the publisher's gap the screen is no request at all: no "Loading ad..." panel, no
    // time stop on the pause screen, nothing counted.
    if (TooSoonAfterLastInterstitial()) return;
    // Raised before the probing_ test, so a screen closed and reopened during one probe raises it
    // at both openings.
    if (!FirstMainMenuOfRun()) adRequested.Raise();
    if (probing_) return;  // the answer under way serves this activation too
    probing_ = true;
    // The answer may arrive after this component is destroyed; a captured this would dangle, while
    // the weak reference yields null.
    WeakRef<AdsCallerVok> self(this);
    engine().network().Probe([self](bool resp) {
        AdsCallerVok* caller = self.get();
        if (!caller) return;
        // Cleared before the activity test below; otherwise a screen closed during the probe could
        // never probe again.
        caller->probing_ = false;
        // The screen closed meanwhile (the player resumed before the answer): no ad, no time
        // scale change.
        if (!caller->isActiveAndEnabled()) return;
        caller->InternetResponce(resp);
    });
}

void AdsCallerVok::InternetResponce(bool resp, const void*) {
    // Another screen's ad may have shown while the answer was on its way.
    if (TooSoonAfterLastInterstitial()) return;
    if (resp) {
        AdsCall();
    } else {
        // A negative answer bypasses the location's choice and tries AdMob. If that has nothing
        // loaded, the routine still falls through: with count at 0, the walk goes on at slot 1.
        AdmobInterstitail();
    }
}

// --- Location dispatch -------------------------------------------------------------------

void AdsCallerVok::AdsCall() {
    switch (adLocation) {
        case AdLocation::MainMenu:
            isMainMenuEnd = true;
            isGameLoopEnd = isStatic = false;
            if (FirstMainMenuOfRun()) {
                // Moving the shared counter off 0 ends the first-main-menu state, so the next main
                // menu gets its ad choice. A selection screen visited earlier has the same effect.
                AdsIds_Vok::adsCount = 1;
            } else {
                GuardedChoice(&AdsCallerVok::ShowMainMenuAd);
            }
            break;
        case AdLocation::Selection:
            ++AdsIds_Vok::adsCount;
            GuardedChoice(&AdsCallerVok::ShowSelectionAd);
            break;
        case AdLocation::Pause:
            isStatic = true;
            isMainMenuEnd = isGameLoopEnd = false;
            GuardedChoice(&AdsCallerVok::ShowPauseAd);
            // Follows the guarded choice, so time stops even when no ad was ready or a network
            // threw.
            engine().time().SetTimeScale(0);
            break;
        case AdLocation::GameEnd:
            engine().prefs().SetInt(PrefKeys::AdsShow, 1);
            // Must be set before AdSequence, because network code 0 reads the flag to pick its
            // Chartboost location.
            isGameLoopEnd = true;
            isMainMenuEnd = isStatic = false;
            AdSequence();
            ++AdsIds_Vok::adsCount;
            break;
    }
}

// --- Fixed choices -----------------------------------------------------------------------

bool AdsCallerVok::ChartboostReady(const char* location) const {
    return AdsIds_Vok::CB_Promotion && engine().ads().chartboost().HasInterstitial(location);
}

bool AdsCallerVok::ShowOrCacheChartboost(const char* showAt, const char* cacheAt) {
    ChartboostClient& chartboost = engine().ads().chartboost();
    if (ChartboostReady(showAt)) {
        chartboost.ShowInterstitial(showAt);
        return true;
    }
    if (AdsIds_Vok::CB_Promotion) chartboost.CacheInterstitial(cacheAt);
    return false;
}

void AdsCallerVok::ShowMainMenuAd() {
    if (ShowOrCacheChartboost(kMainMenuEnd, kMainMenuEnd)) return;
    // A miss is not wasted: IsInterstitialReady has then started a load that a later screen can
    // show.
    if (AdMob_Vok::IsInterstitialReady()) AdMob_Vok::ShowInterstitial();
}

// The selection shows Chartboost's "Static" ad but caches for the main menu's end.
void AdsCallerVok::ShowSelectionAd() {
    if (ShowOrCacheChartboost(kStatic, kMainMenuEnd)) return;
    if (AdMob_Vok::IsInterstitialReady()) AdMob_Vok::ShowInterstitial();
}

void AdsCallerVok::ShowPauseAd() {
    EngineAdsClient& engineAds = engine().ads().engineAds();
    AppLovinClient& applovin = engine().ads().appLovin();
    if (engineAds.IsReady()) {
        engineAds.Show();
        return;
    }
    if (applovin.HasPreloadedInterstitial()) {
        applovin.ShowInterstitial();
        return;
    }
    // The preload serves a later request; its result is not awaited, and AdMob is tried for this
    // one.
    applovin.PreloadInterstitial();
    if (AdMob_Vok::IsInterstitialReady()) AdMob_Vok::ShowInterstitial();
}

void AdsCallerVok::ShowGameEndAd() {
    if (ShowOrCacheChartboost(kGameLoopEnd, kGameLoopEnd)) return;
    ShowPauseAd();
}

void AdsCallerVok::GuardedChoice(void (AdsCallerVok::*choice)()) {
    try {
        (this->*choice)();
    } catch (const std::exception& e) {
        engine().log().Exception(std::string("AdsCallerVok: ") + e.what());
    }
}

// --- The priority pass -------------------------------------------------------------------

void AdsCallerVok::Guarded(const std::function<void()>& step) {
    // Guards nest as the walk recurses, so the innermost one catches and the failure is logged
    // once. count is left alone, and the next pass begins at the slot that failed.
    try {
        step();
    } catch (const std::exception& e) {
        engine().log().Error(std::string("AdsCallerVok: ") + e.what());
    }
}

void AdsCallerVok::AdSequence() {
    Guarded([this] {
        switch (count) {
            case 0: AdCallMnager(AdsIds_Vok::AdPriority0); break;
            case 1: AdCallMnager(AdsIds_Vok::AdPriority1); break;
            case 2: AdCallMnager(AdsIds_Vok::AdPriority2); break;
            case 3: AdCallMnager(AdsIds_Vok::AdPriority3); break;
            default: break;  // every slot has been tried
        }
    });
}

// adnum is the network code stored in a slot, not the slot's index: with AdPriority0 at 2, slot 0
// asks EngineAds.
void AdsCallerVok::AdCallMnager(int adnum) {
    Guarded([this, adnum] {
        switch (adnum) {
            case 0:
                // Chartboost keeps its ads per location; a caller without one has no slot here.
                if (isGameLoopEnd) {
                    ChartBoostInterstitalGameLoopEnd();
                } else if (isStatic) {
                    ChartBoostInterstitalStatic();
                }
                break;
            case 1: AdmobInterstitail(); break;
            case 2: EngineAdsInterstitial(); break;
            case 3: ApplovinInterstial(); break;
            default: break;  // no network: the pass ends here
        }
    });
}

void AdsCallerVok::FallThrough() {
    // Keeps count within 0 to 4. A miss at slot 3 raises it to 4, AdSequence then matches no slot,
    // and the recursion ends.
    if (count > 3) return;
    ++count;
    AdSequence();
}

void AdsCallerVok::ShowOrFallThrough(bool ready, const std::function<void()>& show) {
    // With slots holding 1, 2, 0, 3 and only EngineAds ready, slot 0 misses on AdMob, count
    // becomes 1, and slot 1 shows EngineAds and sets count back to 0.
    if (!ready) {
        FallThrough();
        return;
    }
    show();
    count = 0;
}

void AdsCallerVok::ChartboostSlot(const char* location) {
    ShowOrFallThrough(ChartboostReady(location), [this, location] { engine().ads().chartboost().ShowInterstitial(location); });
}

void AdsCallerVok::ChartBoostInterstitalMainMenuEnd() { ChartboostSlot(kMainMenuEnd); }
void AdsCallerVok::ChartBoostInterstitalMainMenuStart() { ChartboostSlot(kMainMenuStart); }
void AdsCallerVok::ChartBoostInterstitalGameLoopEnd() { ChartboostSlot(kGameLoopEnd); }
void AdsCallerVok::ChartBoostInterstitalStatic() { ChartboostSlot(kStatic); }

void AdsCallerVok::AdmobInterstitail() {
    // The readiness test runs as the argument is evaluated, so on a miss a new AdMob load has
    // begun before the next slot is asked.
    Guarded([this] { ShowOrFallThrough(AdMob_Vok::IsInterstitialReady(), [] { AdMob_Vok::ShowInterstitial(); }); });
}

void AdsCallerVok::EngineAdsInterstitial() {
    Guarded([this] {
        EngineAdsClient& engineAds = engine().ads().engineAds();
        // The lambda may hold the local reference because ShowOrFallThrough calls it before
        // returning and does not keep it.
        ShowOrFallThrough(engineAds.IsReady(), [&engineAds] { engineAds.Show(); });
    });
}

void AdsCallerVok::ApplovinInterstial() {
    Guarded([this] {
        AppLovinClient& applovin = engine().ads().appLovin();
        if (applovin.HasPreloadedInterstitial()) {
            applovin.ShowInterstitial();
            count = 0;
            return;
        }
        // This step is why the routine does not use ShowOrFallThrough: a miss has to start a
        // preload before the next slot is asked.
        applovin.PreloadInterstitial();
        FallThrough();
    });
}
