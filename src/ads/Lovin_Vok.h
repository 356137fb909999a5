#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/TimedRoutine.h"
#include "platform/ads/AppLovinClient.h"

// Starts AppLovin, keeps an interstitial and a rewarded video loading, hears AppLovin's event
// messages, mutes the game while an AppLovin ad plays and hands an approved reward to the payout.
// Survives every scene load; one runs per process, so a copy that a second load of its scene
// creates removes itself and never hears an event.
class Lovin_Vok : public Component, public AppLovinEventReceiver {
public:
    void Start() override;
    // A reload waiting when the node goes off ends with it; the next failure may start another.
    void OnDisable() override { retryPending_ = false; }
    void onAppLovinEventReceived(const std::string& ev) override;

    static std::string sdkKey;  // process-wide, handed over by AdsIds_Vok

    std::string ActiveSceneName;  // the scene active when the last event arrived
    std::int32_t MenuSceneName = 1;  // the main menu's position in the scene list
    std::int32_t count = 0;          // reloads of the rewarded video after failed loads

    static void ResetState();

    // The first wait after a failed load; each further failure in a row doubles it, up to the cap.
    static constexpr double kFirstRetrySeconds = 1;
    static constexpr double kMaxRetrySeconds = 256;

private:
    // Reloads the rewarded video once `seconds` of unscaled time have passed.
    TimedRoutine ReloadRewardedAfter(double seconds);
    bool Online() const;

    bool videoUnpaid_ = false;  // a rewarded video has begun and its reward is not yet paid
    double nextRetrySeconds_ = kFirstRetrySeconds;
    bool retryPending_ = false;
    static Lovin_Vok* live_;
};
