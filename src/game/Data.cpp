#include "game/Data.h"

#include <string>

#include "game/GameConstants.h"
#include "game/VideoPacks.h"
#include "platform/Engine.h"
#include "platform/ProcessWide.h"

RewardedVideoStore* Data::store_ = nullptr;

namespace {

ProcessWide::Registration resetData(&Data::ResetState);

}  // namespace

void Data::Start() { engine().DontDestroyOnLoad(node()); }

void Data::RewardedAdWatched() {
    Log& log = Engine::Current().log();
    log.Info("Reward Received");
    if (store_) {
        store_->WatchVideoCompleted();
        return;
    }
    // A video watched while the store is closed (a reward can arrive at any time) still counts.
    int progress = VideoPacks::CreditWatchedVideo(Engine::Current().prefs());
    if (progress >= 0) {
        log.Info("Data: no video store is open; the video was credited to the pack of " +
                 std::to_string(GameConstants::watchVideoAdCount));
    }
}
