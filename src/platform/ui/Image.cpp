/*
 * Sets an image's opacity at once or fades it frame by frame; either way the running fade is
 * stopped first, so that it cannot overwrite the new value.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/Engine.h"

void Image::SetOpacity(float opacity) {
    StopRoutine("fade");
    opacity_ = std::clamp(opacity, 0.0f, 1.0f);
}

void Image::FadeTo(float target, double seconds) {
    StopRoutine("fade");
    target = std::clamp(target, 0.0f, 1.0f);
    if (seconds <= 0 || !node().activeInHierarchy()) {
        opacity_ = target;
        return;
    }
    StartRoutine(Fade(opacity_, target, seconds), "fade");
}

TimedRoutine Image::Fade(float from, float target, double seconds) {
    const Time& time = engine().time();
    double start = time.time();
    while (true) {
        // Capped at 1, so the last frame lands on the target.
        double share = std::min(1.0, (time.time() - start) / seconds);
        opacity_ = from + (target - from) * static_cast<float>(share);
        if (share >= 1.0) co_return;
        co_await NextFrame();
    }
}
