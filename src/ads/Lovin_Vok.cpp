#include "ads/Lovin_Vok.h"

#include <algorithm>
#include <cmath>

#include "game/Data.h"
#include "game/PrefKeys.h"
#include "platform/Engine.h"
#include "platform/ProcessWide.h"

std::string Lovin_Vok::sdkKey;
bool Lovin_Vok::rewardArmed_ = false;
Lovin_Vok* Lovin_Vok::live_ = nullptr;

namespace {

ProcessWide::Registration resetLovin(&Lovin_Vok::ResetState);

}  // namespace

void Lovin_Vok::ResetState() {
    sdkKey.clear();
    rewardArmed_ = false;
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
    LoadRewarded();
    applovin.SetUnityAdListener(node().name());
    applovin.PreloadInterstitial();
}

void Lovin_Vok::OnDisable() {
    pausing_ = false;
    awaitingNetwork_ = false;
}

void Lovin_Vok::ShowRewardedVideo(AppLovinClient& applovin) {
    rewardArmed_ = true;
    applovin.ShowRewardedInterstitial();
}

void Lovin_Vok::RewardedVideoWanted() {
    if (live_) live_->LoadRewarded();
}

double Lovin_Vok::PauseAfterFailures(int failuresInRow) {
    if (failuresInRow <= 1) return 0;
    return std::min(std::ldexp(1.0, std::min(failuresInRow, 8) - 2), kMaxPauseSeconds);
}

bool Lovin_Vok::Online() const { return engine().network().IsReachable(); }

// Without a network only the loads wait: the volume must come back after an ad and a watched
// video must pay, whatever the network does meanwhile.
void Lovin_Vok::onAppLovinEventReceived(const std::string& ev) {
    if (live_ != this) return;
    Scene* active = engine().activeScene();
    ActiveSceneName = active ? active->name() : std::string();
    if (active && active->buildIndex() == MenuSceneName) count = 0;

    if (ev.find("REWARDAPPROVEDINFO") != std::string::npos) {
        engine().prefs().SetString(PrefKeys::AppLovinRewarded, "rewarded ad is called");
        engine().audio().SetListenerVolume(1);
        // One show pays once, however often its approval is repeated.
        if (rewardArmed_) {
            rewardArmed_ = false;
            Data::RewardedAdWatched();
        } else {
            engine().log().Info("AppLovin: a reward approval for no video the game asked to show; not paid");
        }
        LoadRewarded();
    }
    if (ev == "DISPLAYEDINTER" || ev == "VIDEOBEGAN") {
        if (Online()) engine().ads().appLovin().PreloadInterstitial();
        engine().audio().SetListenerVolume(0);
    }
    if (ev == "HIDDENINTER" || ev == "VIDEOSTOPPED") engine().audio().SetListenerVolume(1);
    // However the video ended, watched or skipped, the next pick's video is loaded now.
    if (ev == "VIDEOSTOPPED") LoadRewarded();
    if (ev == "LOADEDREWARDED") {
        loading_ = false;
        failuresInRow_ = 0;
    }
    if (ev == "LOADFAILED") {
        // AppLovin says the same for a failed interstitial, so the load in flight may be another
        // one; the client itself never runs two loads of one ad at once.
        loading_ = false;
        if (count < 100) {
            ++count;
            double pause = PauseAfterFailures(++failuresInRow_);
            if (pause <= 0) {
                LoadRewarded();
            } else if (!pausing_ && !awaitingNetwork_) {
                pausing_ = true;
                StartRoutine(LoadRewardedAfter(pause), kPauseRoutine);
            }
        }
    }
}

void Lovin_Vok::LoadRewarded() {
    AppLovinClient& applovin = engine().ads().appLovin();
    if (loading_ || applovin.IsIncentInterstitialReady()) return;
    if (!Online()) {
        if (!awaitingNetwork_) {
            awaitingNetwork_ = true;
            StartRoutine(LoadRewardedOnceOnline(), kNetworkRoutine);
        }
        return;
    }
    if (pausing_) {
        StopRoutine(kPauseRoutine);
        pausing_ = false;
    }
    loading_ = true;
    applovin.LoadRewardedInterstitial();
}

TimedRoutine Lovin_Vok::LoadRewardedAfter(double seconds) {
    co_await WaitSecondsUnscaled(seconds);
    pausing_ = false;
    LoadRewarded();
}

TimedRoutine Lovin_Vok::LoadRewardedOnceOnline() {
    while (!Online()) co_await WaitSecondsUnscaled(kNetworkLookSeconds);
    awaitingNetwork_ = false;
    LoadRewarded();
}
