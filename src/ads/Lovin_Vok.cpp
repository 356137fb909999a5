#include "ads/Lovin_Vok.h"

#include <algorithm>

#include "game/Data.h"
#include "game/PrefKeys.h"
#include "platform/Engine.h"
#include "platform/ProcessWide.h"

std::string Lovin_Vok::sdkKey;
Lovin_Vok* Lovin_Vok::live_ = nullptr;

namespace {

ProcessWide::Registration resetLovin(&Lovin_Vok::ResetState);

}  // namespace

void Lovin_Vok::ResetState() {
    sdkKey.clear();
    live_ = nullptr;
}

void Lovin_Vok::Start() {
    if (live_ && live_ != this) {
        engine().Destroy(node());  // the adapter of an earlier load already hears the events
        return;
    }
    BindInstance(live_);
    engine().DontDestroyOnLoad(node());
    AppLovinClient& applovin = engine().ads().appLovin();
    applovin.SetSdkKey(sdkKey);
    applovin.InitializeSdk();
    applovin.LoadRewardedInterstitial();
    applovin.SetUnityAdListener(node().name());
    applovin.PreloadInterstitial();
}

bool Lovin_Vok::Online() const { return engine().network().IsReachable(); }

// Without a network only the loads are left out: the volume must come back after an ad and a
// watched video must pay, whatever the network does meanwhile.
void Lovin_Vok::onAppLovinEventReceived(const std::string& ev) {
    if (live_ != this) return;
    AppLovinClient& applovin = engine().ads().appLovin();
    Scene* active = engine().activeScene();
    ActiveSceneName = active ? active->name() : std::string();
    if (active && active->buildIndex() == MenuSceneName) count = 0;

    if (ev.find("REWARDAPPROVEDINFO") != std::string::npos) {
        engine().prefs().SetString(PrefKeys::AppLovinRewarded, "rewarded ad is called");
        engine().audio().SetListenerVolume(1);
        // One video pays once, however often its approval is repeated.
        if (videoUnpaid_) {
            videoUnpaid_ = false;
            Data::RewardedAdWatched();
        } else {
            engine().log().Info("AppLovin: a reward approval with no video to pay for; not paid");
        }
        if (Online()) applovin.LoadRewardedInterstitial();
    }
    if (ev == "VIDEOBEGAN") videoUnpaid_ = true;
    if (ev == "DISPLAYEDINTER" || ev == "VIDEOBEGAN") {
        if (Online()) applovin.PreloadInterstitial();
        engine().audio().SetListenerVolume(0);
    }
    if (ev == "HIDDENINTER" || ev == "VIDEOSTOPPED") engine().audio().SetListenerVolume(1);
    if (ev == "LOADEDREWARDED") nextRetrySeconds_ = kFirstRetrySeconds;
    // A network that keeps failing is asked again later and later, not at once.
    if (ev == "LOADFAILED" && Online() && count < 100 && !retryPending_) {
        ++count;
        retryPending_ = true;
        StartRoutine(ReloadRewardedAfter(nextRetrySeconds_));
        nextRetrySeconds_ = std::min(nextRetrySeconds_ * 2, kMaxRetrySeconds);
    }
}

TimedRoutine Lovin_Vok::ReloadRewardedAfter(double seconds) {
    co_await WaitSecondsUnscaled(seconds);
    retryPending_ = false;
    engine().ads().appLovin().LoadRewardedInterstitial();
}
