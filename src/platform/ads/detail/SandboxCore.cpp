/*
 * Runs the sandbox networks' shared timing: loads wait for their due time, events wait in a queue,
 * and at most one full-screen ad holds the screen. Poll drives all three in that order, so an
 * event posted by a finished load still goes out in the same Poll. An ad begins in Open and leaves
 * through End, whether a button or the end of the video caused it. All times are unscaled seconds.
 */
#include "platform/ads/detail/SandboxCore.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

namespace detail {

SandboxCore::SandboxCore(Engine& engine) : engine_(engine), screen_(engine) {
    const Settings& settings = engine.settings();
    loadSeconds_ = settings.Get(AdNetworks::kLoadSeconds);
    for (std::size_t i = 0; i < fillChance_.size(); ++i) fillChance_[i] = settings.Get(AdNetworks::kFillChance[i]);
}

Log& SandboxCore::log() const { return engine_.log(); }

// A negative extraSeconds counts as zero. The order number settles ties between loads due at the
// same moment, first asked first.
void SandboxCore::Load(AdNetworkId network, std::function<void(bool)> done, double extraSeconds) {
    double due = engine_.time().unscaledTime() + loadSeconds_ + std::max(0.0, extraSeconds);
    loads_.push_back({due, nextOrder_++, network, std::move(done)});
}

void SandboxCore::Post(std::function<void()> event) { events_.push_back(std::move(event)); }

// A forced result wins over the chance. Chances of 1 and above or 0 and below are settled without
// a draw, so they leave the random stream where it was.
bool SandboxCore::Fills(AdNetworkId network) {
    if (forced_[Index(network)]) return *forced_[Index(network)];
    double chance = fillChance_[Index(network)];
    if (chance >= 1) return true;
    if (chance <= 0) return false;
    // A load ends after adLoadSeconds of unscaled time, a moment the wall clock decides in a game
    // played at the window: its draw comes from a stream of its own, never the game's.
    return engine_.random(kRandomStream).Value() < chance;
}

bool SandboxCore::Open(FullScreen ad) {
    const char* name = AdNetworks::NameOf(ad.network);
    if (showing_) {
        log().Info(std::string(name) + ": cannot show " + ad.placement + " while another ad is on the screen");
        return false;
    }
    log().Info(std::string(name) + ": showing " + ad.placement);
    openedAt_ = engine_.time().unscaledTime();
    if (!ad.video) lastInterstitialAt_ = openedAt_;
    screen_.Open(name, ad.placement, ad.video, [this] { End(AdNetworks::Ending::Close); },
                 [this] { End(AdNetworks::Ending::Skip); });
    // Input stays blocked until End lifts it, so each successful Open needs its End.
    engine_.input().SetBlocked(true);
    showing_ = std::move(ad);
    UpdateScreen(0);
    return true;
}

bool SandboxCore::End(AdNetworks::Ending how) {
    if (!showing_) return false;
    // The ad is moved out and the screen and input are released before ended runs, so that the
    // callback can already open another ad. A second End finds nothing showing and returns false,
    // which keeps ended to one call per ad.
    FullScreen ad = std::move(*showing_);
    showing_.reset();
    screen_.Close();
    engine_.input().SetBlocked(false);
    if (ad.ended) ad.ended(how);
    return true;
}

std::optional<AdNetworks::Showing> SandboxCore::showing() const {
    if (!showing_) return std::nullopt;
    return AdNetworks::Showing{showing_->network, showing_->placement, showing_->video};
}

void SandboxCore::Poll() {
    double now = engine_.time().unscaledTime();
    if (!loads_.empty()) {
        std::vector<PendingLoad> due;
        // Due loads leave the list before their callbacks run, since a callback may call Load and
        // grow it. The partition does not keep order, hence the sort below; the 1e-9 absorbs
        // rounding in the sums of times.
        auto notYet = std::partition(loads_.begin(), loads_.end(), [now](const PendingLoad& l) { return l.due <= now + 1e-9; });
        std::move(loads_.begin(), notYet, std::back_inserter(due));
        loads_.erase(loads_.begin(), notYet);
        std::sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
        for (PendingLoad& load : due) load.done(Fills(load.network));
    }
    if (!events_.empty()) {
        std::vector<std::function<void()>> batch;
        // An event posted by one of these events lands in the emptied queue and waits for the next
        // Poll, so a chain of events cannot keep this loop running.
        batch.swap(events_);
        for (auto& event : batch) event();
    }
    if (!showing_) return;
    double elapsed = now - openedAt_;
    if (showing_->video && elapsed >= kVideoSeconds) {
        End(AdNetworks::Ending::Finish);
        return;
    }
    UpdateScreen(elapsed);
}

// A player sees how long the ad still holds the screen: the reward's countdown on a video, the
// wait before the close button on an interstitial.
void SandboxCore::UpdateScreen(double elapsed) {
    // Rounds up, so the count does not reach 0 while time remains: 2.1 s into a 3 s wait leaves
    // 0.9 and shows 1.
    auto secondsLeft = [elapsed](double total) { return std::to_string(static_cast<int>(std::ceil(total - elapsed))); };
    if (showing_->video) {
        screen_.Update(false, static_cast<float>(elapsed / kVideoSeconds), "Reward in " + secondsLeft(kVideoSeconds) + " s");
    } else if (elapsed < kCloseAfterSeconds) {
        screen_.Update(false, 0, "You can close this ad in " + secondsLeft(kCloseAfterSeconds) + " s");
    } else {
        screen_.Update(true, 0, "");
    }
}

}  // namespace detail
