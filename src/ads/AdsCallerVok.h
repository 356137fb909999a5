#pragma once

#include <cstdint>
#include <functional>

#include "platform/Component.h"
#include "platform/Event.h"

// The ad placements of the game's screens.
enum class AdLocation : std::int32_t { MainMenu = 0, Selection = 1, Pause = 2, GameEnd = 3 };

// Decides which network's interstitial a screen shows. Switching its node on is the request:
// it checks connectivity, then runs its location's fixed choice of networks, or walks the
// remote priority slots until one network has an ad ready. It never waits for an ad to close.
//
//   OnEnable -> WaitToAdLoad -> (probe) -> InternetResponce -> AdsCall -> Show*Ad | AdSequence
//   AdSequence -> AdCallMnager(slot code) -> slot routine -> shows, or falls through to the next slot
class AdsCallerVok : public Component {
public:
    void OnEnable() override;

    // Raised at each opening of the screen that may lead to an ad (a network can be reached and
    // it is not the run's first main menu), before the connectivity answer: the scene set-up
    // shows its "Loading ad..." panel then.
    Event<> adRequested;

    void WaitToAdLoad();
    // The probe's answer; the ping record is not used.
    void InternetResponce(bool resp, const void* p = nullptr);

    // Fixed per-location choices.
    void ShowMainMenuAd();
    void ShowSelectionAd();
    void ShowPauseAd();
    void ShowGameEndAd();

    // The priority pass.
    void AdSequence();
    void AdCallMnager(int adnum);
    void ChartBoostInterstitalMainMenuEnd();
    void ChartBoostInterstitalMainMenuStart();
    void ChartBoostInterstitalGameLoopEnd();
    void ChartBoostInterstitalStatic();
    void AdmobInterstitail();
    void EngineAdsInterstitial();
    void ApplovinInterstial();

    // Fields, in declaration order.
    AdLocation adLocation = AdLocation::MainMenu;
    std::int32_t count = 0;  // the slot the next pass asks first; 4 once all four were tried
    bool isMainMenuEnd = false;
    bool isGameLoopEnd = false;
    bool isStatic = false;

private:
    // The first main-menu request of a run shows nothing: the player has only just arrived.
    bool FirstMainMenuOfRun() const;
    // An interstitial showed less than the setting interstitialMinGapSeconds ago.
    bool TooSoonAfterLastInterstitial() const;
    void AdsCall();
    // The networks' own step of a slot routine: shows and starts the next pass at slot 0, or
    // falls through to the next slot.
    void ShowOrFallThrough(bool ready, const std::function<void()>& show);
    void FallThrough();
    void ChartboostSlot(const char* location);
    bool ChartboostReady(const char* location) const;
    // Shows Chartboost's ad at `showAt` when it is ready there (true); else, with Chartboost
    // in use, asks it to cache one at `cacheAt` (false).
    bool ShowOrCacheChartboost(const char* showAt, const char* cacheAt);
    // Runs a step of the pass; a failure inside it is logged and ends the pass there.
    void Guarded(const std::function<void()>& step);
    // Runs a fixed choice; a failure inside it is logged and the dispatch goes on.
    void GuardedChoice(void (AdsCallerVok::*choice)());

    bool probing_ = false;  // a connectivity answer is awaited
};
