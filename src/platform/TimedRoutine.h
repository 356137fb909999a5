#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

class RoutineScheduler;

// The return type of a routine body: a C++20 coroutine that the engine resumes between frames.
//
//     TimedRoutine Blink() {
//         co_await WaitSeconds(2);   // seconds of game time
//         lamp->SetActive(false);
//     }
//     StartRoutine(Blink(), "Blink");
//
// Make bodies member functions (or pass state as parameters): a lambda coroutine's captures die
// with the lambda.
class TimedRoutine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        std::uint64_t id = 0;
        std::exception_ptr error;

        TimedRoutine get_return_object() { return TimedRoutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    TimedRoutine(TimedRoutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    TimedRoutine& operator=(TimedRoutine&&) = delete;
    ~TimedRoutine() {
        if (handle_) handle_.destroy();  // a body that was never started
    }

    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit TimedRoutine(Handle h) : handle_(h) {}
    Handle handle_;
};

// A started routine, by id. Awaiting it resumes the awaiting routine in the routine phase of the
// frame in which this one ends (at once if it already has).
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(RoutineScheduler* scheduler, std::uint64_t id) : scheduler_(scheduler), id_(id) {}

    bool running() const;
    std::uint64_t id() const { return id_; }

    bool await_ready() const { return !running(); }
    void await_suspend(TimedRoutine::Handle waiter) const;
    void await_resume() const noexcept {}

private:
    RoutineScheduler* scheduler_ = nullptr;
    std::uint64_t id_ = 0;
};

// Resumes in the first frame whose game time reaches now + seconds; never in the frame it was
// awaited in. Game time follows the time scale: it stretches in a pause and stands still at 0.
struct WaitSeconds {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(TimedRoutine::Handle h) const;
    void await_resume() const noexcept {}
};

// As WaitSeconds, in unscaled time: for the few behaviours that must ignore the time scale.
struct WaitSecondsUnscaled {
    double seconds;
    explicit WaitSecondsUnscaled(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(TimedRoutine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes in the routine phase of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(TimedRoutine::Handle h) const;
    void await_resume() const noexcept {}
};
