#pragma once

#include <array>

class PrefsStore;

// The rewarded-video store's packs: a pack needs a number of watched videos and then pays its
// coins. Progress towards each pack is kept under its own key (PrefKeys::WatchVideo).
struct VideoPack {
    int videos;
    int coins;
};

namespace VideoPacks {

inline constexpr std::array<VideoPack, 6> kAll{{{1, 50}, {2, 150}, {3, 250}, {4, 500}, {5, 1000}, {10, 5000}}};

// The pack of that many videos; null for any other number.
const VideoPack* Find(int videos);

// A pack's stored progress as the store counts it: a negative value (a stored value from
// elsewhere) counts from 0, so that the label and the next credit agree.
int StoredProgress(const PrefsStore& prefs, const VideoPack& pack);

// Credits one watched video to the pack of GameConstants::watchVideoAdCount, reading its stored
// progress: a full pack pays its coins into "Total_Coins" and starts again. Progress already at
// or beyond the pack's size (a stored value from elsewhere) pays at once. Returns the pack's
// progress afterwards, or -1 when the current pack is no pack.
int CreditWatchedVideo(PrefsStore& prefs);

}  // namespace VideoPacks
