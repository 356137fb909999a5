/*
 * Keeps the AdMob banner and interstitial in static members, so callers can request, show or hide
 * them without holding the component. Start translates the game's placement and size into AdMob's
 * and makes the first requests; each later request swaps in a new object with its handlers
 * attached. The ids and placement must be in place before Start runs, because the first requests
 * read them there. Network events end as log lines, and an interstitial's close also requests
 * another.
 */
#include "ads/AdMob_Vok.h"

#include "ads/AdSettings.h"
#include "platform/Engine.h"
#include "platform/ProcessWide.h"

std::shared_ptr<AdMobBannerView> AdMob_Vok::bannerView;
std::shared_ptr<AdMobInterstitial> AdMob_Vok::interstitial;
std::string AdMob_Vok::bannerID;
std::string AdMob_Vok::interstitialID;
std::optional<std::string> AdMob_Vok::appId;
BannerSize AdMob_Vok::bannerSize = BannerSize::Banner;
BannerPosition AdMob_Vok::bannerPosition = BannerPosition::Bottom;
AdMobSize AdMob_Vok::adSize = AdMobSize::Banner;
AdMobPosition AdMob_Vok::adPosition = AdMobPosition::Bottom;
std::shared_ptr<AdMobBannerView> AdMob_Vok::previousBanner_;
AdMob_Vok* AdMob_Vok::live_ = nullptr;

namespace {

// The statics above outlive the component that filled them, so their reset is registered
// process-wide instead of being left to a destructor.
ProcessWide::Registration resetAdMob(&AdMob_Vok::ResetState);

// The handlers are free functions with no component to ask, so the log is looked up through the
// current engine at each event.
Log& TheLog() { return Engine::Current().log(); }

void HandleAdLoaded() { TheLog().Info("HandleAdLoaded event received."); }
void HandleAdFailedToLoad(const std::string& message) {
    TheLog().Info("HandleFailedToReceiveAd event received with message: " + message);
}
void HandleAdOpened() { TheLog().Info("HandleAdOpened event received"); }
void HandleAdClosed() { TheLog().Info("HandleAdClosed event received"); }
void HandleAdLeftApplication() { TheLog().Info("HandleAdLeftApplication event received"); }

void HandleInterstitialLoaded() { TheLog().Info("HandleInterstitialLoaded event received."); }
void HandleInterstitialFailedToLoad(const std::string& message) {
    TheLog().Info("HandleInterstitialFailedToLoad event received with message: " + message);
}
void HandleInterstitialOpened() { TheLog().Info("HandleInterstitialOpened event received"); }
void HandleInterstitialClosed() {
    // This request comes on top of the one ShowInterstitial makes; whichever ran last is the
    // current interstitial.
    AdMob_Vok::RequestInterstitial();
    TheLog().Info("HandleInterstitialClosed event received");
}
void HandleInterstitialLeftApplication() { TheLog().Info("HandleInterstitialLeftApplication event received"); }

}  // namespace

// The values repeat the static definitions above, so a changed default has to change in both
// places. Clearing live_ lets the next Start take the role again.
void AdMob_Vok::ResetState() {
    bannerView.reset();
    previousBanner_.reset();
    interstitial.reset();
    bannerID.clear();
    interstitialID.clear();
    appId.reset();
    bannerSize = BannerSize::Banner;
    bannerPosition = BannerPosition::Bottom;
    adSize = AdMobSize::Banner;
    adPosition = AdMobPosition::Bottom;
    live_ = nullptr;
}

void AdMob_Vok::Start() {
    if (live_ && live_ != this) {
        engine().Destroy(node());  // the adapter of an earlier load already runs
        return;
    }
    BindInstance(live_);
    // Without an app id only the initialisation is skipped; the requests below are still made.
    if (appId) engine().ads().admob().Initialize(*appId);
    engine().DontDestroyOnLoad(node());
    // Both conversions must come before RequestBanner, which reads adPosition and adSize and not
    // the game's own pair.
    adPosition = ToAdMob(bannerPosition);
    adSize = ToAdMob(bannerSize);
    RequestBanner();
    RequestInterstitial();
}

// Maps name to name because the numberings differ: a plain cast would turn the game's Bottom, 0,
// into AdMob's Top.
AdMobPosition AdMob_Vok::ToAdMob(BannerPosition position) {
    switch (position) {
        case BannerPosition::Bottom: return AdMobPosition::Bottom;
        case BannerPosition::Top: return AdMobPosition::Top;
        case BannerPosition::TopLeft: return AdMobPosition::TopLeft;
        case BannerPosition::TopRight: return AdMobPosition::TopRight;
        case BannerPosition::BottomLeft: return AdMobPosition::BottomLeft;
        case BannerPosition::BottomRight: return AdMobPosition::BottomRight;
        case BannerPosition::Center: return AdMobPosition::Center;
    }
    // Reached only by a value outside the enumeration, such as one cast from a stray integer.
    return AdMobPosition::Bottom;
}

AdMobSize AdMob_Vok::ToAdMob(BannerSize size) {
    switch (size) {
        case BannerSize::Banner: return AdMobSize::Banner;
        case BannerSize::SmartBanner: return AdMobSize::SmartBanner;
        case BannerSize::MediumRectangle: return AdMobSize::MediumRectangle;
        case BannerSize::IABBanner: return AdMobSize::IABBanner;
        case BannerSize::Leaderboard: return AdMobSize::Leaderboard;
    }
    return AdMobSize::Banner;
}

// The setting is read for each request, so a changed test device applies from the next load on.
AdMobRequest AdMob_Vok::createAdRequest() {
    return AdMobRequest{{Engine::Current().settings().Get(AdSettings::kAdMobTestDeviceId)}};
}

void AdMob_Vok::RequestBanner() {
    // With banners A, B and C requested in turn, C's request leaves C current and B previous, and
    // drops the hold on A.
    previousBanner_ = std::move(bannerView);
    bannerView = Engine::Current().ads().admob().CreateBanner(bannerID, adSize, adPosition);
    // The handlers are matched by position and set before LoadAd, so that a load that ends at once
    // is still reported.
    bannerView->events = {HandleAdLoaded, HandleAdFailedToLoad, HandleAdOpened, HandleAdClosed, HandleAdLeftApplication};
    bannerView->LoadAd(createAdRequest());
}

void AdMob_Vok::RequestInterstitial() {
    // The interstitial replaced here is freed, unless it is on the screen: then the network
    // keeps it until it closes, and its close still reaches the handler above. A load it had
    // under way still ends in its loaded or failed line, so every load is logged.
    interstitial = Engine::Current().ads().admob().CreateInterstitial(interstitialID);
    interstitial->events = {HandleInterstitialLoaded, HandleInterstitialFailedToLoad, HandleInterstitialOpened,
                            HandleInterstitialClosed, HandleInterstitialLeftApplication};
    interstitial->LoadAd(createAdRequest());
}

bool AdMob_Vok::IsInterstitialReady() {
    // A load still under way also counts as not ready, so the request below replaces it.
    if (interstitial && interstitial->IsLoaded()) return true;
    RequestInterstitial();
    return false;
}

void AdMob_Vok::ShowInterstitial() {
    if (interstitial) interstitial->Show();
    // Must follow Show: requested first, the new and still unloaded interstitial would be the one
    // asked to show.
    RequestInterstitial();
}

void AdMob_Vok::HideBanner() {
    if (bannerView) bannerView->Hide();
}

void AdMob_Vok::DestroyBanner() {
    if (bannerView) bannerView->Destroy();
}
