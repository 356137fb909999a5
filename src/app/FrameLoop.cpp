/*
 * Runs the game's frames one after another and supplies two sources for their step length. Each
 * pass lets the driver act, asks whether the run is over, takes a step, then plays, draws and
 * times one frame. A held pass redraws without playing.
 */
#include "app/FrameLoop.h"

#include <algorithm>
#include <chrono>

#include "frontend/SdlFrontend.h"
#include "platform/Engine.h"
#include "platform/FrameTimes.h"

FrameClock FixedStepClock(double seconds) {
    return [seconds] { return seconds; };
}

FrameClock WallClock(double longestStep) {
    return [longestStep, last = std::chrono::steady_clock::now()]() mutable {
        auto now = std::chrono::steady_clock::now();
        double step = std::min(longestStep, std::chrono::duration<double>(now - last).count());
        // Moves on even when the step was capped, so lost time is dropped: with a cap of 0.1, a
        // 2-second stall yields 0.1 and the other 1.9 are never caught up.
        last = now;
        return step;
    };
}

void RunFrameLoop(Engine& engine, SdlFrontend* window, const FrameLoopParts& parts) {
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); };
    for (;;) {
        if (parts.driver) parts.driver->BeforeFrame();
        if (parts.finished()) return;
        double step = parts.clock();
        // The clock is read only while someone looks at the frame times (F3, --frame-times).
        bool timed = parts.times && parts.times->on();
        Clock::time_point start = timed ? Clock::now() : Clock::time_point();
        if (window && !window->PumpEvents(engine)) engine.application().Quit();
        // A requested quit overrides the hold, because a held pass never reaches engine.Frame().
        if (parts.held && parts.held() && !engine.application().quitRequested()) {
            if (window) {
                window->Draw(engine);
                window->Present();
            }
            if (parts.driver) parts.driver->AfterFrame();
            continue;
        }
        engine.Frame(step);
        // Without a window, drawn and shown stay equal to simulated, so both those spans are zero.
        Clock::time_point simulated = timed ? Clock::now() : Clock::time_point(), drawn = simulated, shown = simulated;
        if (window) {
            window->Draw(engine);
            if (timed) drawn = Clock::now();
            window->Present();
            if (timed) shown = Clock::now();
        }
        if (parts.driver) parts.driver->AfterFrame();
        if (timed) {
            parts.times->Add(seconds(start, Clock::now()), seconds(start, simulated), seconds(simulated, drawn), seconds(drawn, shown));
        }
    }
}
