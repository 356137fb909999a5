#pragma once

#include <cstdint>
#include <deque>
#include <queue>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/TimedRoutine.h"

class Component;
class Log;
class Time;

// Runs the engine's routines. Waiting routines sit in time-ordered queues (one per clock) and a
// next-frame list, so a frame touches only the routines that are due; nothing is polled.
class RoutineScheduler {
public:
    RoutineScheduler(const Time& time, Log& log) : time_(time), log_(log) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& owner, TimedRoutine body, std::string name);
    // Ends a routine: its coroutine frame is destroyed (its locals' destructors run) and routines
    // waiting for it resume. A routine that stops itself ends at its next wait.
    void Stop(std::uint64_t id);
    void StopNamed(Component& owner, std::string_view name);
    void StopAll(Component& owner);
    bool IsRunning(std::uint64_t id) const { return routines_.contains(id); }
    std::size_t runningCount() const { return routines_.size(); }

    // The frame's routine phase: resumes every routine due in this frame.
    void RunDue(std::uint64_t frame);

    // For awaitables.
    void ResumeAtGameTime(TimedRoutine::Handle h, double seconds);
    void ResumeAtUnscaledTime(TimedRoutine::Handle h, double seconds);
    void ResumeNextFrame(TimedRoutine::Handle h);
    void ResumeWhenEnded(TimedRoutine::Handle h, std::uint64_t target);
    // Parks a routine until Wake(token), for waits on outside events (web requests).
    std::uint64_t Park(TimedRoutine::Handle h);
    void Wake(std::uint64_t token);

private:
    struct Routine {
        TimedRoutine::Handle handle;
        Component* owner = nullptr;
        std::string name;
        std::uint32_t wait = 0;  // bumped at every suspension; queue entries of older waits are stale
        bool resuming = false;
        bool stopRequested = false;
        std::vector<std::pair<std::uint64_t, std::uint32_t>> waiters;
    };
    struct Timed {
        double due;
        std::uint64_t seq;
        std::uint64_t id;
        std::uint32_t wait;
        std::uint64_t frame;
        bool operator>(const Timed& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    struct Pending {
        std::uint64_t id;
        std::uint32_t wait;
        std::uint64_t frame;
    };
    using TimedQueue = std::priority_queue<Timed, std::vector<Timed>, std::greater<>>;

    Routine* Suspending(TimedRoutine::Handle h);
    void PushTimed(TimedQueue& queue, TimedRoutine::Handle h, double due);
    void RunQueue(TimedQueue& queue, double now, std::uint64_t frame);
    void Resume(std::uint64_t id, std::uint32_t wait);
    void Finish(std::uint64_t id);

    const Time& time_;
    Log& log_;
    std::unordered_map<std::uint64_t, Routine> routines_;
    std::uint64_t nextId_ = 1;
    std::uint64_t nextSeq_ = 0;
    std::uint64_t currentFrame_ = 0;
    TimedQueue gameQueue_;
    TimedQueue unscaledQueue_;
    std::vector<Pending> nextFrame_;
    std::deque<Pending> ready_;  // resume in this frame's routine phase (ended routines' waiters, wakes)
    std::unordered_map<std::uint64_t, std::pair<std::uint64_t, std::uint32_t>> parked_;
};
