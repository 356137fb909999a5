#pragma once

#include <string>

// What receives AppLovin's event messages: a component on the node registered by name.
class AppLovinEventReceiver {
public:
    virtual ~AppLovinEventReceiver() = default;
    virtual void onAppLovinEventReceived(const std::string& ev) = 0;
};

// The AppLovin client library. Its news comes as event texts, delivered on the main thread to
// every AppLovinEventReceiver on the node registered with SetUnityAdListener:
//   "LOADEDINTER", "LOADEDREWARDED"          a load completed
//   "LOADFAILED"                             a load found no ad
//   "DISPLAYEDINTER", "HIDDENINTER"          a full-screen ad opened, closed
//   "VIDEOBEGAN", "VIDEOSTOPPED"             a rewarded video started, stopped
//   "REWARDAPPROVEDINFO|<amount>|<currency>" a rewarded video was watched to its end
//   "USERCLOSEDEARLY"                        a rewarded video was skipped
class AppLovinClient {
public:
    // Banner positions for ShowAd: the horizontal centre and the bottom of the screen.
    static constexpr float kCenter = -10000;
    static constexpr float kBottom = -50000;

    virtual ~AppLovinClient() = default;
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void InitializeSdk() = 0;
    virtual void SetUnityAdListener(const std::string& receiverNodeName) = 0;
    virtual void PreloadInterstitial() = 0;
    virtual bool HasPreloadedInterstitial() const = 0;
    virtual void ShowInterstitial() = 0;
    virtual void LoadRewardedInterstitial() = 0;
    virtual bool IsIncentInterstitialReady() const = 0;
    virtual void ShowRewardedInterstitial() = 0;
    virtual void ShowAd(float x, float y) = 0;
    virtual void HideAd() = 0;
};
