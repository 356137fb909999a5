/*
 * Drives coroutines by id: each wait files an entry holding the routine's id and wait number, and
 * RunDue later turns due entries into Resume calls. Start runs a body at once up to its first
 * wait, and the awaitables reach the scheduler through the coroutine's promise. Resume drops
 * entries whose id or wait number no longer matches, so stopping a routine needs no search through
 * the queues. Finish is the common end for routines that complete, fail or are stopped, and it
 * passes their waiters to ready_.
 */
#include "platform/RoutineScheduler.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/SceneNode.h"
#include "platform/Time.h"

namespace {

// Game time is a sum of frame steps, so a wait of 2 s at 1/60 s per frame may land a hair short
// of 2.0; this tolerance keeps "the first frame that reaches the time" exact in practice.
constexpr double kTimeTolerance = 1e-9;

}  // namespace

// An empty handle has no scheduler and reports false.
bool RoutineHandle::running() const { return scheduler_ && scheduler_->IsRunning(id_); }

// id_ is the routine waited for; the scheduler comes from the routine that waits.
void RoutineHandle::await_suspend(TimedRoutine::Handle waiter) const {
    waiter.promise().scheduler->ResumeWhenEnded(waiter, id_);
}

void WaitSeconds::await_suspend(TimedRoutine::Handle h) const {
    h.promise().scheduler->ResumeAtGameTime(h, seconds);
}

void WaitSecondsUnscaled::await_suspend(TimedRoutine::Handle h) const {
    h.promise().scheduler->ResumeAtUnscaledTime(h, seconds);
}

void NextFrame::await_suspend(TimedRoutine::Handle h) const { h.promise().scheduler->ResumeNextFrame(h); }

// Destroys the frames directly rather than through Finish: nothing is logged and no waiter
// resumes.
RoutineScheduler::~RoutineScheduler() {
    for (auto& [id, routine] : routines_) routine.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& owner, TimedRoutine body, std::string name) {
    TimedRoutine::Handle h = body.Release();
    if (!h) return {};
    std::uint64_t id = nextId_++;
    // The promise needs its scheduler and id before the first resume, because the body may wait
    // straight away and every await reads them.
    h.promise().scheduler = this;
    h.promise().id = id;
    Routine& routine = routines_[id];
    routine.handle = h;
    routine.owner = &owner;
    routine.name = std::move(name);
    owner.routines_.push_back(id);
    // A new routine has wait 0, which matches this call. A body that ends without waiting is
    // already finished here, so the returned handle reports not running.
    Resume(id, 0);
    return {this, id};
}

void RoutineScheduler::Stop(std::uint64_t id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    if (it->second.resuming) {
        it->second.stopRequested = true;  // it cannot be destroyed while it runs; it ends when it next waits
        return;
    }
    Finish(id);
}

void RoutineScheduler::StopNamed(Component& owner, std::string_view name) {
    // Works on a copy, because Finish erases ids from owner.routines_ during the loop. The lookup
    // below skips routines that an earlier stop has already ended.
    std::vector<std::uint64_t> ids = owner.routines_;
    for (std::uint64_t id : ids) {
        auto it = routines_.find(id);
        if (it != routines_.end() && it->second.name == name) Stop(id);
    }
}

void RoutineScheduler::StopAll(Component& owner) {
    std::vector<std::uint64_t> ids = owner.routines_;
    for (std::uint64_t id : ids) Stop(id);
}

// Every wait passes through here. Raising the wait number makes entries from earlier waits stale,
// so callers must store the number as it stands afterwards.
RoutineScheduler::Routine* RoutineScheduler::Suspending(TimedRoutine::Handle h) {
    auto it = routines_.find(h.promise().id);
    if (it == routines_.end()) throw std::logic_error("a routine waited outside the scheduler");
    ++it->second.wait;
    return &it->second;
}

void RoutineScheduler::PushTimed(TimedQueue& queue, TimedRoutine::Handle h, double due) {
    Routine* r = Suspending(h);
    // The sequence number makes waits with equal due times resume in the order they were made.
    queue.push({due, nextSeq_++, h.promise().id, r->wait, time_.frameCount()});
}

void RoutineScheduler::ResumeAtGameTime(TimedRoutine::Handle h, double seconds) {
    PushTimed(gameQueue_, h, time_.time() + seconds);
}

void RoutineScheduler::ResumeAtUnscaledTime(TimedRoutine::Handle h, double seconds) {
    PushTimed(unscaledQueue_, h, time_.unscaledTime() + seconds);
}

void RoutineScheduler::ResumeNextFrame(TimedRoutine::Handle h) {
    Routine* r = Suspending(h);
    nextFrame_.push_back({h.promise().id, r->wait, time_.frameCount()});
}

void RoutineScheduler::ResumeWhenEnded(TimedRoutine::Handle h, std::uint64_t target) {
    Routine* r = Suspending(h);
    Pending entry{h.promise().id, r->wait, time_.frameCount()};
    auto it = routines_.find(target);
    // A target that has already ended will never call its waiters, so the waiter goes straight to
    // ready_.
    if (it == routines_.end()) {
        ready_.push_back(entry);
    } else {
        it->second.waiters.emplace_back(entry.id, entry.wait);
    }
}

std::uint64_t RoutineScheduler::Park(TimedRoutine::Handle h) {
    Routine* r = Suspending(h);
    std::uint64_t token = nextSeq_++;
    parked_[token] = {h.promise().id, r->wait};
    return token;
}

// Only queues the routine; it resumes when RunDue drains ready_. An unknown or already used token
// is ignored.
void RoutineScheduler::Wake(std::uint64_t token) {
    auto it = parked_.find(token);
    if (it == parked_.end()) return;
    ready_.push_back({it->second.first, it->second.second, time_.frameCount()});
    parked_.erase(it);
}

void RoutineScheduler::RunDue(std::uint64_t frame) {
    std::vector<Pending> batch;
    // Swapping first means a routine that waits for the next frame again lands in the fresh list,
    // not in the batch being walked. A wait begun in frame 10 is put back by RunDue(10) and
    // resumed by RunDue(11).
    batch.swap(nextFrame_);
    for (const Pending& p : batch) {
        if (p.frame < frame) {
            Resume(p.id, p.wait);
        } else {
            nextFrame_.push_back(p);
        }
    }
    RunQueue(gameQueue_, time_.time(), frame);
    RunQueue(unscaledQueue_, time_.unscaledTime(), frame);
    // Comes last and runs until empty, so when one routine's end frees another, the second resumes
    // in this same phase, and so on down a chain.
    while (!ready_.empty()) {
        Pending p = ready_.front();
        ready_.pop_front();
        Resume(p.id, p.wait);
    }
}

void RoutineScheduler::RunQueue(TimedQueue& queue, double now, std::uint64_t frame) {
    // Entries begun in this frame are held aside until the loop ends. Pushed back at once, a
    // zero-second wait would stay due and be popped forever.
    std::vector<Timed> awaitedThisFrame;
    while (!queue.empty() && queue.top().due <= now + kTimeTolerance) {
        Timed t = queue.top();
        queue.pop();
        if (t.frame >= frame) {
            awaitedThisFrame.push_back(t);  // a wait never ends in the frame it began
        } else {
            Resume(t.id, t.wait);
        }
    }
    for (const Timed& t : awaitedThisFrame) queue.push(t);
}

void RoutineScheduler::Resume(std::uint64_t id, std::uint32_t wait) {
    auto it = routines_.find(id);
    if (it == routines_.end() || it->second.wait != wait) return;  // ended, or a stale entry
    Routine& r = it->second;  // map nodes are stable while other routines start
    r.resuming = true;
    r.handle.resume();
    r.resuming = false;
    // r is still valid here: Stop only sets stopRequested while resuming is true, so the entry
    // cannot vanish during the resume.
    if (r.handle.done() || r.stopRequested) Finish(id);
}

void RoutineScheduler::Finish(std::uint64_t id) {
    // Taken out of the map first, so destructors run by destroy() see the routine as ended, and a
    // Stop from them does nothing.
    auto entry = routines_.extract(id);
    if (entry.empty()) return;
    Routine& r = entry.mapped();
    // The exception lives in the promise, so it must be logged before the frame is destroyed.
    if (std::exception_ptr error = r.handle.promise().error) {
        std::string where = "routine '" + r.name + "' on '" + r.owner->node().name() + "'";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            log_.Exception(where + ": " + e.what());
        } catch (...) {
            log_.Exception(where + ": unknown exception");
        }
    }
    auto& owned = r.owner->routines_;
    owned.erase(std::remove(owned.begin(), owned.end(), id), owned.end());
    r.handle.destroy();
    // Waiters are released however the routine ended, by completing, failing or being stopped.
    for (auto [waiter, wait] : r.waiters) ready_.push_back({waiter, wait, time_.frameCount()});
}
