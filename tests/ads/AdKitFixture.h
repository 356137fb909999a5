#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ads/AdMob_Vok.h"
#include "ads/AdSettings.h"
#include "ads/AdsCallerVok.h"
#include "ads/AdsIds_Vok.h"
#include "ads/Lovin_Vok.h"
#include "ads/ShowAds_Vok.h"
#include "game/Data.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/Settings.h"

// A store that counts the videos the ad kit pays.
struct CountingStore : RewardedVideoStore {
    int paid = 0;
    void WatchVideoCompleted() override { ++paid; }
};

// The ad kit as the splash sets it up, in a scene list whose second scene stands for the main
// menu: "Kit" (the ad configuration, both adapters and the show operations), "Menu", "Play".
// The network is forced on or off; loads take 1 s of unscaled time.
class AdKitTest : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60.0;

    explicit AdKitTest(const std::string& reachability = "online", double interstitialMinGap = 0)
        : engine(Options(reachability, interstitialMinGap)) {
        engine.scenes().Register("Kit", [this](Scene& s) { BuildKit(s); });
        engine.scenes().Register("Menu", [](Scene&) {});
        engine.scenes().Register("Play", [](Scene&) {});
        Data::RegisterStore(&store);
    }
    ~AdKitTest() override { Data::UnregisterStore(&store); }

    static EngineOptions Options(const std::string& reachability, double interstitialMinGap) {
        EngineOptions options;
        options.echoLog = false;
        AdSettings::Declare(options.settings);
        options.settings.Set("networkReachability", reachability);
        options.settings.Set("adLoadSeconds", 1.0);
        options.settings.Set(AdSettings::kInterstitialMinGapSeconds, interstitialMinGap);
        return options;
    }

    void BuildKit(Scene& s) {
        AdsIds_Vok& ids = s.root().AddChild("AdsIds").AddComponent<AdsIds_Vok>();
        ids.bannerPosition = bannerPosition;
        ids.chartboostId = "cb-app-id-1234";
        ids.chartboostSignature = "cb-signature-5678";
        ids.adAppId = "admob-app-id-1234";
        ids.adMobBanner = "admob-banner-1234";
        ids.adMobInterstitial = "admob-inter-1234";
        ids.applovinSdkKey = "applovin-key-1234";
        ids.engineAdsId = "engineads-game-1234";
        ids.OnValidate();
        s.root().AddChild("AdMob_Vok").AddComponent<AdMob_Vok>();
        s.root().AddChild("Lovin_Vok").AddComponent<Lovin_Vok>();
        showAds = &s.root().AddChild("ShowAds").AddComponent<ShowAds_Vok>();
    }

    // Loads the kit and runs its first frame.
    void StartKit() {
        engine.LoadScene("Kit");
        Frames(1);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kStep);
    }
    void Seconds(double s) { Frames(static_cast<int>(s / kStep + 0.5)); }

    // A screen's ad request, switched off until the test opens it.
    AdsCallerVok& MakeCaller(AdLocation location) {
        SceneNode& screen = engine.activeScene()->root().AddChild("screen");
        screen.SetActive(false);
        AdsCallerVok& caller = screen.AddComponent<AdsCallerVok>();
        caller.adLocation = location;
        return caller;
    }
    // Opens the caller's screen and runs the frame in which the connectivity answer arrives.
    void Open(AdsCallerVok& caller) {
        caller.node().SetActive(false);
        caller.node().SetActive(true);
        Frames(1);
    }
    // The network whose ad covers the screen ("none" when none does), and its placement.
    std::string Showing() {
        auto ad = engine.ads().showing();
        return ad ? std::string(AdNetworks::KeyOf(ad->network)) + ":" + ad->placement : "none";
    }

    Lovin_Vok& lovin() {
        SceneNode* node = engine.persistentScene().Find("Lovin_Vok");
        EXPECT_NE(node, nullptr);
        return *node->GetComponent<Lovin_Vok>();
    }
    float volume() const { return const_cast<Engine&>(engine).audio().listenerVolume(); }

    BannerPosition bannerPosition = BannerPosition::Bottom;
    CountingStore store;
    ShowAds_Vok* showAds = nullptr;
    Engine engine;
};

class OfflineAdKitTest : public AdKitTest {
protected:
    OfflineAdKitTest() : AdKitTest("offline") {}
};
