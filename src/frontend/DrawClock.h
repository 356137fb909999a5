#pragma once

#include "platform/Time.h"

// The clocks a drawn frame's animations run on; each animation says in a comment which one it
// follows. Game time stands still under the pause and while the game is stopped, as the world it
// draws does; unscaled time runs on regardless, for what must move while the game stands. The
// count of drawn frames only keeps caches: an animation keyed to it would run 2.4 times as fast
// on a 144 Hz screen as on a 60 Hz one, and on under the pause.
struct DrawClock {
    int frame = 0;               // frames drawn so far, for caches only
    double gameSeconds = 0;      // Time::time()
    double unscaledSeconds = 0;  // Time::unscaledTime()

    static DrawClock Of(int frame, const Time& time) { return {frame, time.time(), time.unscaledTime()}; }
};
