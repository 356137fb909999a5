/*
 * Enabling the component starts a timed routine that destroys its whole node.
 */
#include "ads/DestroyAdsLoadPannel.h"

#include "platform/Engine.h"

void DestroyAdsLoadPannel::OnEnable() { StartRoutine(DestroyLater()); }

TimedRoutine DestroyAdsLoadPannel::DestroyLater() {
    co_await WaitSecondsUnscaled(kSeconds);
    engine().Destroy(node());
}
