#include "app/FrameLoop.h"

#include <algorithm>
#include <chrono>

#include "frontend/SdlFrontend.h"
#include "platform/Engine.h"

FrameClock FixedStepClock(double seconds) {
    return [seconds] { return seconds; };
}

FrameClock WallClock(double longestStep) {
    return [longestStep, last = std::chrono::steady_clock::now()]() mutable {
        auto now = std::chrono::steady_clock::now();
        double step = std::min(longestStep, std::chrono::duration<double>(now - last).count());
        last = now;
        return step;
    };
}

void RunFrameLoop(Engine& engine, SdlFrontend* window, const FrameLoopParts& parts) {
    for (;;) {
        if (parts.driver) parts.driver->BeforeFrame();
        if (parts.finished()) return;
        double step = parts.clock();
        if (window && !window->PumpEvents(engine)) engine.application().Quit();
        if (parts.held && parts.held() && !engine.application().quitRequested()) {
            if (window) {
                window->Draw(engine);
                window->Present();
            }
            if (parts.driver) parts.driver->AfterFrame();
            continue;
        }
        engine.Frame(step);
        if (window) {
            window->Draw(engine);
            window->Present();
        }
        if (parts.driver) parts.driver->AfterFrame();
    }
}
