/*
 * Looks up a pack by its exact number of videos, and turns one watched video into stored progress
 * or a coin payout.
 */
#include "game/VideoPacks.h"

#include <algorithm>
#include <string>

#include "game/GameConstants.h"
#include "game/PrefKeys.h"
#include "game/Saturating.h"
#include "platform/PrefsStore.h"

const VideoPack* VideoPacks::Find(int videos) {
    for (const VideoPack& pack : kAll) {
        if (pack.videos == videos) return &pack;
    }
    return nullptr;
}

int VideoPacks::CreditWatchedVideo(PrefsStore& prefs) {
    const VideoPack* pack = Find(GameConstants::watchVideoAdCount);
    if (!pack) return -1;
    std::string key = PrefKeys::WatchVideo(pack->videos);
    // A negative stored count is raised to 0 first. For the 3-video pack, a stored 2 becomes 3,
    // pays 250 coins and is stored again as 0.
    int progress = SaturatingAdd(std::max(0, prefs.GetInt(key, 0)), 1);
    if (progress >= pack->videos) {
        prefs.SetInt(PrefKeys::TotalCoins, SaturatingAdd(prefs.GetInt(PrefKeys::TotalCoins, 0), pack->coins));
        progress = 0;
    }
    prefs.SetInt(key, progress);
    return progress;
}
