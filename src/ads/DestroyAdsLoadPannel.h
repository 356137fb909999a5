#pragma once

#include "platform/Component.h"
#include "platform/TimedRoutine.h"

// Sits on an ad-loading panel and removes the panel, with its children, 0.3 s after it shows.
// The wait is in unscaled time: the screens that show the panel may stand at time scale 0.
class DestroyAdsLoadPannel : public Component {
public:
    void OnEnable() override;

    static constexpr double kSeconds = 0.3;

private:
    TimedRoutine DestroyLater();
};
