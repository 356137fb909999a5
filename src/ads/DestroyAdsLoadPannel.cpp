#include "ads/DestroyAdsLoadPannel.h"

#include "platform/Engine.h"

void DestroyAdsLoadPannel::OnEnable() { StartRoutine(DestroyLater()); }

// A panel being torn down (its scene unloading) is going anyway.
void DestroyAdsLoadPannel::OnDisable() {
    if (!node().destroying()) engine().Destroy(node());
}

TimedRoutine DestroyAdsLoadPannel::DestroyLater() {
    co_await WaitSecondsUnscaled(kSeconds);
    engine().Destroy(node());
}
