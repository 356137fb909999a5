#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/TimeStops.h"

// The engine's clocks. Game time advances by the unscaled frame step times the effective time
// scale; unscaled time by the frame step alone. Physics runs in fixed steps of scaled time. The
// effective scale is the rules' time scale, or 0 while one of our own stops is held (`stops()`):
// the rules read back the scale they set, and our stops never write it.
class Time {
public:
    // 1 runs, 0.00001 is the game's pause, 0 stops game time and physics.
    static constexpr double kPaused = 0.00001;
    static constexpr double kFixedDeltaTime = 0.02;

    double time() const { return time_; }
    // Scaled seconds of this frame; inside FixedUpdate, the fixed step.
    double deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
    double unscaledTime() const { return unscaledTime_; }
    double unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double fixedDeltaTime() const { return kFixedDeltaTime; }
    double fixedTime() const { return fixedTime_; }
    // The rules' time scale, as they last set it, whatever stops are held.
    double timeScale() const { return timeScale_; }
    void SetTimeScale(double scale) { timeScale_ = std::max(0.0, scale); }
    // What game time runs at: 0 while any of our stops is held, else the rules' scale. A frame's
    // scaled step is taken at its start, so a stop taken or released during a frame counts from
    // the next one.
    double effectiveTimeScale() const { return stops_.any() ? 0.0 : timeScale_; }
    TimeStops& stops() { return stops_; }
    const TimeStops& stops() const { return stops_; }
    // Frames begun since the engine started; the first frame is 1.
    std::uint64_t frameCount() const { return frameCount_; }

private:
    friend class Engine;

    void BeginFrame(double unscaledStep) {
        ++frameCount_;
        unscaledDeltaTime_ = unscaledStep;
        unscaledTime_ += unscaledStep;
        deltaTime_ = unscaledStep * effectiveTimeScale();
        time_ += deltaTime_;
        fixedAccumulator_ += deltaTime_;
    }
    // True while another fixed step has accrued; consumes it.
    bool TakeFixedStep() {
        // The tolerance keeps 0.02 s of accrued float steps from missing a step by rounding.
        if (effectiveTimeScale() <= 0 || fixedAccumulator_ + 1e-9 < kFixedDeltaTime) return false;
        fixedAccumulator_ -= kFixedDeltaTime;
        fixedTime_ += kFixedDeltaTime;
        return true;
    }

    double time_ = 0, deltaTime_ = 0, unscaledTime_ = 0, unscaledDeltaTime_ = 0;
    double timeScale_ = 1, fixedTime_ = 0, fixedAccumulator_ = 0;
    bool inFixedStep_ = false;
    std::uint64_t frameCount_ = 0;
    TimeStops stops_;
};
