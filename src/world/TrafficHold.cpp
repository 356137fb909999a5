#include "world/TrafficHold.h"

#include "platform/SceneNode.h"
#include "platform/WaypointMover.h"

namespace {

// Lets the car go and reports the end of its hold when it goes out of scope: when the wait is
// over, and as well when the routine is ended early with the car's node.
struct Release {
    Release(WeakRef<WaypointMover> mover, std::function<void()> ended) : mover(std::move(mover)), ended(std::move(ended)) {}
    Release(const Release&) = delete;
    Release& operator=(const Release&) = delete;
    ~Release() {
        if (WaypointMover* m = mover.get()) {
            m->SetEnabled(true);
            m->Resume();
        }
        if (ended) ended();
    }
    WeakRef<WaypointMover> mover;
    std::function<void()> ended;
};

}  // namespace

bool TrafficHold::Begin(double seconds, std::function<void()> ended) {
    if (!node().activeInHierarchy()) return false;
    StopRoutine(running_);
    WaypointMover* mover = GetComponent<WaypointMover>();
    if (mover) {
        mover->Pause(0);
        mover->SetEnabled(false);
    }
    running_ = StartRoutine(Delaytraffic(seconds, mover, std::move(ended)), "Delaytraffic");
    return true;
}

TimedRoutine TrafficHold::Delaytraffic(double seconds, WeakRef<WaypointMover> mover, std::function<void()> ended) {
    Release release{std::move(mover), std::move(ended)};
    co_await WaitSeconds(seconds);
}
