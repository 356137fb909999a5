/*
 * Looks up video packs and credits watched videos to the current one, keeping the progress and the
 * coins in the prefs.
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

int VideoPacks::StoredProgress(const PrefsStore& prefs, const VideoPack& pack) {
    return std::max(0, prefs.GetInt(PrefKeys::WatchVideo(pack.videos), 0));
}

int VideoPacks::CreditWatchedVideo(PrefsStore& prefs) {
    const VideoPack* pack = Find(GameConstants::watchVideoAdCount);
    if (!pack) return -1;
    // Saturating, so that a stored progress at the largest int stays there and still counts as
    // full instead of wrapping negative.
    int progress = SaturatingAdd(StoredProgress(prefs, *pack), 1);
    // With the pack of 3, a stored 2 becomes 3, pays 250 coins and goes back to 0.
    if (progress >= pack->videos) {
        prefs.SetInt(PrefKeys::TotalCoins, SaturatingAdd(prefs.GetInt(PrefKeys::TotalCoins, 0), pack->coins));
        progress = 0;
    }
    prefs.SetInt(PrefKeys::WatchVideo(pack->videos), progress);
    return progress;
}
