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

// Where an ad's events go, shared with the loads and events it has under way. The game may let
// an ad go while its load runs (a new request replaces it): the network still reports how that
// load ends, as AdMob's own requests do, to the handlers the ad had; the ad itself is freed at
// once. Only an ad the game destroyed reports nothing more.
struct Reports {
    AdMobEvents handlers;  // the ad's events, moved here as the ad is freed
    bool destroyed = false;
};

// Delivers one of an ad's events in the next Poll: to the ad's handlers while it lives, else to
// the ones it left; never after the ad was destroyed.
template <class Ad, class Event, class... Args>
void PostEvent(SandboxCore& core, const std::shared_ptr<Ad>& ad, Event AdMobEvents::*event, Args... args) {
    core.Post([weak = std::weak_ptr<Ad>(ad), reports = ad->reports(), event, args...] {
        if (reports->destroyed) return;
        if (auto self = weak.lock()) {
            if (self->events.*event) (self->events.*event)(args...);
        } else if (reports->handlers.*event) {
            (reports->handlers.*event)(args...);
        }
    });
}

// Reports how a load ended for an ad freed meanwhile: the event the ad would have sent.
void ReportOrphanedLoad(SandboxCore& core, const std::shared_ptr<Reports>& reports, bool filled) {
    core.Post([reports, filled] {
        if (reports->destroyed) return;
        if (filled) {
            if (reports->handlers.onAdLoaded) reports->handlers.onAdLoaded();
        } else if (reports->handlers.onAdFailedToLoad) {
            reports->handlers.onAdFailedToLoad(kNoFill);
        }
    });
}

// What the banner and the interstitial share: the reports they leave their handlers to.
class ReportingAd {
public:
    const std::shared_ptr<Reports>& reports() const { return reports_; }

protected:
    ReportingAd() = default;
    ~ReportingAd() = default;
    bool destroyed() const { return reports_->destroyed; }
    void MarkDestroyed() { reports_->destroyed = true; }
    // The ad's load, under way: `loaded(filled)` when the ad still lives, else the event.
    template <class Ad>
    void StartLoad(SandboxCore& core, const std::shared_ptr<Ad>& self, void (Ad::*loaded)(bool)) {
        core.Load(AdNetworkId::AdMob, [weak = std::weak_ptr<Ad>(self), reports = reports_, loaded, &core](bool filled) {
            if (auto ad = weak.lock()) {
                ((*ad).*loaded)(filled);
            } else {
                ReportOrphanedLoad(core, reports, filled);
            }
        });
    }
    // Called by the ad's destructor with its events.
    void LeaveHandlers(AdMobEvents& events) { reports_->handlers = std::move(events); }

private:
    std::shared_ptr<Reports> reports_ = std::make_shared<Reports>();
};

class Banner final : public AdMobBannerView, public ReportingAd, public std::enable_shared_from_this<Banner> {
public:
    Banner(std::weak_ptr<SandboxCore> core, AdMobSize size, AdMobPosition position)
        : core_(std::move(core)), size_(size), position_(position) {
        if (auto core = core_.lock()) id_ = core->NextBannerId();
    }
    ~Banner() override {
        LeaveHandlers(events);
        if (auto core = core_.lock()) core->screen().RemoveBanner(id_);
    }

    void LoadAd(const AdMobRequest&) override {
        auto core = core_.lock();
        if (!core || destroyed()) return;
        StartLoad(*core, shared_from_this(), &Banner::Loaded);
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
        MarkDestroyed();
        if (auto core = core_.lock()) core->screen().RemoveBanner(id_);
    }

private:
    void Loaded(bool filled) {
        auto core = core_.lock();
        if (!core || destroyed()) return;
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
        if (core && loaded_ && !hidden_ && !destroyed()) {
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

class Interstitial final : public AdMobInterstitial, public ReportingAd, public std::enable_shared_from_this<Interstitial> {
public:
    explicit Interstitial(std::weak_ptr<SandboxCore> core) : core_(std::move(core)) {}
    ~Interstitial() override { LeaveHandlers(events); }

    void LoadAd(const AdMobRequest&) override {
        auto core = core_.lock();
        if (!core || destroyed() || state_ != State::Idle) return;
        state_ = State::Loading;
        StartLoad(*core, shared_from_this(), &Interstitial::Loaded);
    }
    bool IsLoaded() const override { return state_ == State::Loaded && !destroyed(); }
    void Show() override {
        auto core = core_.lock();
        if (!core || !IsLoaded()) {
            if (core) core->log().Info("AdMob: the interstitial is not ready");
            return;
        }
        // The ad on screen keeps this interstitial alive until it closes, even when the game has
        // moved on to the next one.
        auto self = shared_from_this();
        bool opened = core->Open({AdNetworkId::AdMob, "interstitial", false, [self, weak = core_](AdNetworks::Ending) {
                                      auto core = weak.lock();
                                      if (!core) return;
                                      // Held by the event, so that it is delivered when nothing else holds the ad.
                                      core->Post([self] {
                                          if (!self->destroyed() && self->events.onAdClosed) self->events.onAdClosed();
                                      });
                                  }});
        if (!opened) return;
        state_ = State::Shown;
        PostEvent(*core, self, &AdMobEvents::onAdOpening);
    }
    void Destroy() override { MarkDestroyed(); }

private:
    enum class State { Idle, Loading, Loaded, Shown };

    void Loaded(bool filled) {
        auto core = core_.lock();
        if (!core || destroyed()) return;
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
