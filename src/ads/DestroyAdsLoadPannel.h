#pragma once

#include "platform/Component.h"
#include "platform/TimedRoutine.h"

// Sits on an ad-loading panel and removes the panel, with its children, 0.3 s after it shows.
// The wait is in unscaled time: the screens that show the panel may stand at time scale 0.
// A panel belongs to the one opening of its screen that made it: when the screen closes sooner,
// the panel goes with it, so that the screen's next opening (which makes a panel of its own)
// never shows the old one beside it.
class DestroyAdsLoadPannel : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    static constexpr double kSeconds = 0.3;

private:
    TimedRoutine DestroyLater();
};
