#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "platform/Engine.h"

// Web requests run on the wall clock while frames are instant, so these helpers bound frames by
// real time, with generous limits: a request that never ends fails the test rather than hang it.
// They sleep a millisecond between frames so as not to spin on a shared machine.

inline bool FramesUntil(Engine& engine, const std::function<bool()>& done, double wallSeconds = 30) {
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        engine.Frame(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline void FramesFor(Engine& engine, double wallSeconds) {
    FramesUntil(engine, [] { return false; }, wallSeconds);
}

inline EngineOptions QuietOptions() {
    EngineOptions options;
    options.echoLog = false;
    return options;
}
