/*
 * Plays AppLovin with one interstitial slot, one rewarded slot and one banner, and reports to the
 * game through event texts. A non-empty key and then InitializeSdk have to come first, or nothing
 * loads. A slot goes from Empty through Loading to Loaded and is emptied again when its ad is
 * shown or no ad was found; the game has to ask for the next one. Banner loads send no events.
 */
#include <algorithm>

#include "platform/Engine.h"
#include "platform/ads/detail/SandboxCore.h"

namespace detail {
namespace {

constexpr Vec2 kBannerSize{320, 50};

class SandboxAppLovin final : public AppLovinClient {
public:
    explicit SandboxAppLovin(std::shared_ptr<SandboxCore> core) : core_(*core), bannerId_(core->NextBannerId()) {}

    void SetSdkKey(const std::string& key) override { hasKey_ = !key.empty(); }
    void InitializeSdk() override {
        if (initialized_) return;
        // initialized_ stays false here, so the call can be repeated once a key is set.
        if (!hasKey_) {
            core_.log().Info("AppLovin: no SDK key; not initialised");
            return;
        }
        initialized_ = true;
        core_.log().Info("AppLovin: initialised (sandbox)");
    }
    void SetUnityAdListener(const std::string& receiverNodeName) override { receiver_ = receiverNodeName; }

    void PreloadInterstitial() override { Load(interstitial_, "LOADEDINTER"); }
    bool HasPreloadedInterstitial() const override { return interstitial_ == Slot::Loaded; }
    void ShowInterstitial() override {
        if (!Take(interstitial_, "interstitial")) return;
        Send("DISPLAYEDINTER");
    }

    void LoadRewardedInterstitial() override { Load(rewarded_, "LOADEDREWARDED"); }
    bool IsIncentInterstitialReady() const override { return rewarded_ == Slot::Loaded; }
    void ShowRewardedInterstitial() override {
        if (!Take(rewarded_, "rewarded")) return;
        Send("DISPLAYEDINTER");
        Send("VIDEOBEGAN");
    }

    void ShowAd(float x, float y) override {
        if (!initialized_) return;
        // kCenter and kBottom are markers, compared exactly; other positions become a fraction of
        // the canvas. ShowAd(320, 180) gives the anchor {0.25, 0.25}, and positions outside are
        // clamped to the edge.
        bannerAnchor_ = {x == kCenter ? 0.5f : std::clamp(x / 1280, 0.0f, 1.0f), y == kBottom ? 1 : std::clamp(y / 720, 0.0f, 1.0f)};
        bannerHidden_ = false;
        // A loaded banner moves at once. During a load the new anchor is just stored, and the load
        // draws with it when it arrives. After a load without fill both flags are false, so the
        // next ShowAd tries again.
        if (bannerLoaded_) {
            DrawBanner();
        } else if (!bannerLoading_) {
            bannerLoading_ = true;
            core_.Load(AdNetworkId::AppLovin, [this](bool filled) {
                bannerLoading_ = false;
                bannerLoaded_ = filled;
                if (filled) DrawBanner();
            });
        }
    }
    void HideAd() override {
        bannerHidden_ = true;
        core_.screen().HideBanner(bannerId_);
    }

private:
    enum class Slot { Empty, Loading, Loaded };

    void Load(Slot& slot, const char* loadedEvent) {
        if (!initialized_) {
            core_.log().Info("AppLovin: not initialised; nothing is loaded");
            return;
        }
        // A second request while the slot is loading or full is dropped without an event.
        if (slot != Slot::Empty) return;
        slot = Slot::Loading;
        core_.Load(AdNetworkId::AppLovin, [this, &slot, loadedEvent](bool filled) {
            slot = filled ? Slot::Loaded : Slot::Empty;
            // Both slots report a failed load with the same text, so the receiver cannot tell from
            // it which one failed.
            Send(filled ? loadedEvent : "LOADFAILED");
        });
    }

    void DrawBanner() {
        if (!bannerHidden_) core_.screen().ShowBanner(bannerId_, "Test banner  \xc2\xb7  AppLovin", bannerAnchor_, kBannerSize);
    }

    // Puts a loaded ad on the screen; the events of its end follow as it leaves.
    bool Take(Slot& slot, const char* placement) {
        if (slot != Slot::Loaded) {
            core_.log().Info(std::string("AppLovin: no ") + placement + " ad is ready");
            return false;
        }
        // The two slots are told apart by address, so the argument has to be the member itself and
        // not a copy.
        bool video = &slot == &rewarded_;
        if (!core_.Open({AdNetworkId::AppLovin, placement, video, [this, video](AdNetworks::Ending how) { Ended(video, how); }})) {
            return false;
        }
        // Emptied after Open has succeeded: when another ad holds the screen, the loaded ad is
        // kept for a later try.
        slot = Slot::Empty;
        return true;
    }
    // The order matters to the receiver: the video stops, then the reward or the early close is
    // reported, then the ad is hidden. Ending::Fail sends neither of the middle two.
    void Ended(bool video, AdNetworks::Ending how) {
        if (video) {
            Send("VIDEOSTOPPED");
            if (how == AdNetworks::Ending::Finish) Send("REWARDAPPROVEDINFO|1|video");
            if (how == AdNetworks::Ending::Skip || how == AdNetworks::Ending::Close) Send("USERCLOSEDEARLY");
        }
        Send("HIDDENINTER");
    }

    // Delivers an event text in the next Poll to every receiver on the registered node.
    void Send(std::string ev) {
        core_.Post([this, ev = std::move(ev)] {
            if (receiver_.empty()) return;
            // The node is looked up on delivery, so an event already queued goes to the receiver
            // registered by then.
            SceneNode* node = core_.engine().Find(receiver_);
            if (!node) {
                core_.log().Info("AppLovin: no receiver named " + receiver_ + " for " + ev);
                return;
            }
            for (std::size_t i = 0; i < node->componentCount(); ++i) {
                if (auto* receiver = dynamic_cast<AppLovinEventReceiver*>(&node->component(i))) receiver->onAppLovinEventReceived(ev);
            }
        });
    }

    SandboxCore& core_;  // outlives this client: both belong to the engine's AdNetworks
    int bannerId_;
    bool hasKey_ = false;
    bool initialized_ = false;
    std::string receiver_;
    Slot interstitial_ = Slot::Empty;
    Slot rewarded_ = Slot::Empty;
    Vec2 bannerAnchor_{0.5f, 1};
    bool bannerLoading_ = false;
    bool bannerLoaded_ = false;
    bool bannerHidden_ = false;
};

}  // namespace

std::unique_ptr<AppLovinClient> MakeSandboxAppLovin(const std::shared_ptr<SandboxCore>& core) {
    return std::make_unique<SandboxAppLovin>(core);
}

}  // namespace detail
