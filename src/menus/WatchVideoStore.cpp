/*
 * Sells coin packs for watched videos. WatchVideoAd notes the chosen pack in GameConstants and
 * ShowRewardedAd plays a video from whichever network is ready. A finished video goes through Data
 * and comes back to WatchVideoCompleted, which credits the pack and redraws the labels. The prefs
 * hold the real progress; the static counters are copies that Init_WatchVideos reloads.
 */
#include "menus/WatchVideoStore.h"

#include <string>

#include "ads/Lovin_Vok.h"
#include "game/GameConstants.h"
#include "game/VideoPacks.h"
#include "menus/MainMenuScript.h"
#include "platform/Engine.h"
#include "platform/ProcessWide.h"
#include "platform/ui/Text.h"

int WatchVideoStore::wV1 = 0;
int WatchVideoStore::wV2 = 0;
int WatchVideoStore::wV3 = 0;
int WatchVideoStore::wV4 = 0;
int WatchVideoStore::wV5 = 0;
int WatchVideoStore::wV10 = 0;
WatchVideoStore* WatchVideoStore::_instance = nullptr;

namespace {

ProcessWide::Registration resetStore(&WatchVideoStore::ResetState);

}  // namespace

void WatchVideoStore::ResetState() {
    wV1 = wV2 = wV3 = wV4 = wV5 = wV10 = 0;
    _instance = nullptr;
}

void WatchVideoStore::Awake() {
    BindInstance(_instance);
    // Paired with UnregisterStore in OnDestroy, so that Data is not left pointing at a destroyed
    // store.
    Data::RegisterStore(this);
}

void WatchVideoStore::OnDestroy() { Data::UnregisterStore(this); }

void WatchVideoStore::OnEnable() {
    SetActiveIfPresent(noVideoMessage, false);
    Init_WatchVideos();
    Lovin_Vok::RewardedVideoWanted();  // a player in the store wants a video now
}

Text* WatchVideoStore::LabelOf(int videos) const {
    switch (videos) {
        case 1: return watchVideo1;
        case 2: return watchVideo2;
        case 3: return watchVideo3;
        case 4: return watchVideo4;
        case 5: return watchVideo5;
        case 10: return watchVideo10;
        default: return nullptr;
    }
}

int* WatchVideoStore::ProgressOf(int videos) {
    switch (videos) {
        case 1: return &wV1;
        case 2: return &wV2;
        case 3: return &wV3;
        case 4: return &wV4;
        case 5: return &wV5;
        case 10: return &wV10;
        default: return nullptr;
    }
}

void WatchVideoStore::Init_WatchVideos() {
    const PrefsStore& prefs = engine().prefs();
    for (const VideoPack& pack : VideoPacks::kAll) {
        // Dereferenced unchecked, so every size in VideoPacks::kAll needs a case in ProgressOf; a
        // new pack of 7 would need one there, and one in LabelOf to be displayed.
        int& progress = *ProgressOf(pack.videos);
        progress = VideoPacks::StoredProgress(prefs, pack);
        if (Text* label = LabelOf(pack.videos)) label->text = std::to_string(progress) + "/" + std::to_string(pack.videos);
    }
}

void WatchVideoStore::WatchVideoAd(int a) {
    // Kept outside the ad call because the completion arrives later and does not say which pack it
    // was for.
    if (VideoPacks::Find(a)) GameConstants::watchVideoAdCount = a;
    ShowRewardedAd();
}

void WatchVideoStore::ShowRewardedAd() {
    EngineAdsClient& engineAds = engine().ads().engineAds();
    AppLovinClient& applovin = engine().ads().appLovin();
    // Hidden before each attempt, so a message from an earlier failed try does not stay up while a
    // video plays.
    SetActiveIfPresent(noVideoMessage, false);
    if (engineAds.IsReady(EngineAdsClient::kRewardedPlacement)) {
        engineAds.Show(EngineAdsClient::kRewardedPlacement, &WatchVideoStore::HandleShowResult);
    } else if (applovin.IsIncentInterstitialReady()) {
        Lovin_Vok::ShowRewardedVideo(applovin);
    } else {
        engine().log().Info("Ad Not Available");
        SetActiveIfPresent(noVideoMessage, true);
        Lovin_Vok::RewardedVideoWanted();  // the player asked: try again now, not after a pause
    }
}

// Static, as it is passed as a plain callback, hence Engine::Current() for the log. Only Finished
// leads to a credit; the other results are just logged.
void WatchVideoStore::HandleShowResult(EngineAdsShowResult result) {
    Log& log = Engine::Current().log();
    switch (result) {
        case EngineAdsShowResult::Failed:
            log.Error("The ad failed to be shown.");
            break;
        case EngineAdsShowResult::Skipped:
            log.Info("The ad was skipped before reaching the end.");
            break;
        case EngineAdsShowResult::Finished:
            Data::RewardedAdWatched();
            log.Info("The ad was successfully shown.");
            break;
    }
}

void WatchVideoStore::WatchVideoCompleted() {
    int progress = VideoPacks::CreditWatchedVideo(engine().prefs());
    // A negative result stops here, leaving counters, labels and the coin display as they were.
    if (progress < 0) return;
    *ProgressOf(GameConstants::watchVideoAdCount) = progress;
    Init_WatchVideos();
    if (MainMenuScript::_instance) MainMenuScript::_instance->InitializeCoins();
}
