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
//
// The rewarded video is kept loading with at most one load in flight. A failed load is tried
// again at once the first time and then after pauses of 1, 2 and 4 s (never more), so that a
// network that keeps failing is asked about every few seconds and a video is back within one
// pause and one load of the network filling again. Without a network the next load waits for
// one to come back. A player's ask (the video store opening, a pack pressed with no video
// ready) skips any pause.
class Lovin_Vok : public Component, public AppLovinEventReceiver {
public:
    void Start() override;
    // A pause or a wait for the network ends with the node; the next event or opening starts over.
    void OnDisable() override;
    void onAppLovinEventReceived(const std::string& ev) override;

    // Shows AppLovin's rewarded video and arms its payout: the first approval after this pays
    // one video, and approvals repeated for the same show pay nothing more.
    static void ShowRewardedVideo(AppLovinClient& applovin);
    // The player wants a rewarded video (the video store opened, or a pack was pressed with none
    // ready): when none is ready or loading, one is loaded now, without waiting out a pause
    // between failed loads.
    static void RewardedVideoWanted();

    static std::string sdkKey;  // process-wide, handed over by AdsIds_Vok

    std::string ActiveSceneName;  // the scene active when the last event arrived
    std::int32_t MenuSceneName = 1;  // the main menu's position in the scene list
    std::int32_t count = 0;          // reloads of the rewarded video after failed loads

    static void ResetState();

    // Unscaled seconds between the last of `failuresInRow` failed loads and the next load: 0
    // for the first, then 1, 2 and kMaxPauseSeconds from the fourth on.
    static double PauseAfterFailures(int failuresInRow);
    static constexpr double kMaxPauseSeconds = 4;
    // Unscaled seconds between two looks at whether a network has come back, while a load waits
    // for one. A look asks the system for its interfaces, too dear for every frame.
    static constexpr double kNetworkLookSeconds = 0.5;

private:
    // Loads the rewarded video now, or once a network is there; nothing while one is ready or a
    // load is in flight.
    void LoadRewarded();
    TimedRoutine LoadRewardedAfter(double seconds);
    TimedRoutine LoadRewardedOnceOnline();
    bool Online() const;

    static constexpr const char* kPauseRoutine = "PauseBeforeReload";
    static constexpr const char* kNetworkRoutine = "AwaitNetwork";

    static bool rewardArmed_;  // the game asked for a rewarded video whose approval is not yet paid
    bool loading_ = false;     // a rewarded load is in flight
    int failuresInRow_ = 0;    // failed loads since the last rewarded video loaded
    bool pausing_ = false;
    bool awaitingNetwork_ = false;
    static Lovin_Vok* live_;
};
