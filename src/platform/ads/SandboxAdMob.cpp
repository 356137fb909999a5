/*
 * Plays AdMob with test ads: banners and interstitials that the game owns as shared objects, while
 * the sandbox core supplies loads, event delivery and the screen. LoadAd queues a load; in a later
 * Poll the ad learns whether it was filled, changes its state and posts an event to the game. A
 * filled banner draws itself unless hidden, while an interstitial waits for Show and takes the
 * core's one full-screen place. Destroy silences events that are still to come.
 */
#include <algorithm>

#include "platform/Log.h"
#include "platform/ads/detail/SandboxCore.h"

namespace detail {
namespace {

constexpr const char* kNoFill = "No fill";

// The anchor runs from 0 at the left and top to 1 at the right and bottom, so BottomRight is {1,
// 1}. A value outside the enum is placed like Bottom.
Vec2 AnchorOf(AdMobPosition position) {
    switch (position) {
        case AdMobPosition::Top: return {0.5f, 0};
        case AdMobPosition::Bottom: return {0.5f, 1};
        case AdMobPosition::TopLeft: return {0, 0};
        case AdMobPosition::TopRight: return {1, 0};
        case AdMobPosition::BottomLeft: return {0, 1};
        case AdMobPosition::BottomRight: return {1, 1};
        case AdMobPosition::Center: return {0.5f, 0.5f};
    }
    return {0.5f, 1};
}

// AdMob's sizes in density-independent pixels, drawn as reference pixels of the canvas.
Vec2 SizeOf(AdMobSize size) {
    switch (size) {
        case AdMobSize::Banner: return {320, 50};
        case AdMobSize::SmartBanner: return {1280, 50};
        case AdMobSize::MediumRectangle: return {300, 250};
        case AdMobSize::IABBanner: return {468, 60};
        case AdMobSize::Leaderboard: return {728, 90};
    }
    return {320, 50};
}

// Delivers one of an ad's events in the next Poll, unless the ad has been destroyed by then.
template <class Ad, class Event, class... Args>
void PostEvent(SandboxCore& core, const std::shared_ptr<Ad>& ad, Event AdMobEvents::*event, Args... args) {
    // The handler is looked up on delivery, so one assigned after the event was posted is still
    // called. The arguments are copied because the caller's have gone by then.
    core.Post([weak = std::weak_ptr<Ad>(ad), event, args...] {
        auto self = weak.lock();
        if (self && !self->destroyed && self->events.*event) (self->events.*event)(args...);
    });
}

// Goes up once it is loaded and not hidden, whichever comes last: Loaded and Show both end in
// Draw, which checks the flags. It has to be owned by a shared_ptr, as CreateBanner makes it,
// because loads and events take pointers from it.
class Banner final : public AdMobBannerView, public std::enable_shared_from_this<Banner> {
public:
    Banner(std::weak_ptr<SandboxCore> core, AdMobSize size, AdMobPosition position)
        : core_(std::move(core)), size_(size), position_(position) {
        // AppLovin's banner takes its id from the same counter, so the two networks cannot
        // collide. The first id is 1; 0 stays when the core has gone.
        if (auto core = core_.lock()) id_ = core->NextBannerId();
    }
    ~Banner() override {
        if (auto core = core_.lock()) core->screen().RemoveBanner(id_);
    }

    void LoadAd(const AdMobRequest&) override {
        auto core = core_.lock();
        if (!core || destroyed) return;
        // The waiting load does not keep the banner alive. A repeated LoadAd starts another load
        // with its own event; if that one finds no ad, loaded_ keeps its value and a banner
        // already drawn stays.
        core->Load(AdNetworkId::AdMob, [weak = weak_from_this()](bool filled) {
            if (auto self = weak.lock()) self->Loaded(filled);
        });
    }
    void Show() override {
        hidden_ = false;
        Draw();
    }
    void Hide() override {
        hidden_ = true;
        if (auto core = core_.lock()) core->screen().HideBanner(id_);
    }
    void Destroy() override {
        destroyed = true;
        if (auto core = core_.lock()) core->screen().RemoveBanner(id_);
    }

    bool destroyed = false;

private:
    void Loaded(bool filled) {
        auto core = core_.lock();
        if (!core || destroyed) return;
        if (!filled) {
            PostEvent(*core, shared_from_this(), &AdMobEvents::onAdFailedToLoad, std::string(kNoFill));
            return;
        }
        loaded_ = true;
        Draw();
        PostEvent(*core, shared_from_this(), &AdMobEvents::onAdLoaded);
    }
    void Draw() {
        auto core = core_.lock();
        if (core && loaded_ && !hidden_ && !destroyed) {
            core->screen().ShowBanner(id_, "Test banner  \xc2\xb7  AdMob", AnchorOf(position_), SizeOf(size_));
        }
    }

    std::weak_ptr<SandboxCore> core_;
    AdMobSize size_;
    AdMobPosition position_;
    int id_ = 0;
    bool loaded_ = false;
    bool hidden_ = false;
};

// Shows once: the state goes from Idle through Loading and Loaded to Shown, and LoadAd accepts
// Idle alone, so the next ad needs a new object. A load without fill returns to Idle and may be
// repeated.
class Interstitial final : public AdMobInterstitial, public std::enable_shared_from_this<Interstitial> {
public:
    explicit Interstitial(std::weak_ptr<SandboxCore> core) : core_(std::move(core)) {}

    void LoadAd(const AdMobRequest&) override {
        auto core = core_.lock();
        if (!core || destroyed || state_ != State::Idle) return;
        state_ = State::Loading;
        core->Load(AdNetworkId::AdMob, [weak = weak_from_this()](bool filled) {
            if (auto self = weak.lock()) self->Loaded(filled);
        });
    }
    bool IsLoaded() const override { return state_ == State::Loaded && !destroyed; }
    void Show() override {
        auto core = core_.lock();
        if (!core || !IsLoaded()) {
            if (core) core->log().Info("AdMob: the interstitial is not ready");
            return;
        }
        // The ad on screen keeps this interstitial alive until it closes, even when the game has
        // moved on to the next one.
        auto self = shared_from_this();
        // The core is captured weakly because it stores this callback itself; a shared pointer
        // would make it own itself while the ad shows.
        bool opened = core->Open({AdNetworkId::AdMob, "interstitial", false, [self, weak = core_](AdNetworks::Ending) {
                                      auto core = weak.lock();
                                      if (!core) return;
                                      // Held by the event, so that it is delivered when nothing else holds the ad.
                                      core->Post([self] {
                                          if (!self->destroyed && self->events.onAdClosed) self->events.onAdClosed();
                                      });
                                  }});
        // While another ad is on the screen the state stays Loaded, so Show can be tried again
        // later.
        if (!opened) return;
        state_ = State::Shown;
        PostEvent(*core, self, &AdMobEvents::onAdOpening);
    }
    void Destroy() override { destroyed = true; }

    bool destroyed = false;

private:
    enum class State { Idle, Loading, Loaded, Shown };

    void Loaded(bool filled) {
        auto core = core_.lock();
        if (!core || destroyed) return;
        state_ = filled ? State::Loaded : State::Idle;
        if (filled) {
            PostEvent(*core, shared_from_this(), &AdMobEvents::onAdLoaded);
        } else {
            PostEvent(*core, shared_from_this(), &AdMobEvents::onAdFailedToLoad, std::string(kNoFill));
        }
    }

    std::weak_ptr<SandboxCore> core_;
    State state_ = State::Idle;
};

// Initialize does no more than log once: ads can be created and loaded without it.
class SandboxAdMob final : public AdMobClient {
public:
    explicit SandboxAdMob(std::weak_ptr<SandboxCore> core) : core_(std::move(core)) {}

    void Initialize(const std::string&) override {
        if (initialized_) return;
        initialized_ = true;
        if (auto core = core_.lock()) core->log().Info("AdMob: initialised (sandbox)");
    }
    std::shared_ptr<AdMobBannerView> CreateBanner(const std::string&, AdMobSize size, AdMobPosition position) override {
        return std::make_shared<Banner>(core_, size, position);
    }
    std::shared_ptr<AdMobInterstitial> CreateInterstitial(const std::string&) override {
        return std::make_shared<Interstitial>(core_);
    }

private:
    std::weak_ptr<SandboxCore> core_;
    bool initialized_ = false;
};

}  // namespace

std::unique_ptr<AdMobClient> MakeSandboxAdMob(const std::shared_ptr<SandboxCore>& core) {
    return std::make_unique<SandboxAdMob>(core);
}

}  // namespace detail
