#include "game/Data.h"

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
    if (!store_) {
        log.Info("Data: a rewarded video ended while no video store was open; nothing to pay");
        return;
    }
    store_->WatchVideoCompleted();
}
