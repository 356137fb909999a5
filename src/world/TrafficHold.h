#pragma once

#include <functional>

#include "platform/Component.h"
#include "platform/WeakRef.h"

class WaypointMover;

// On a traffic car that the player's taxi touched: the car stands on its path for a time, then
// drives on, and whoever asked for the hold hears that it is over. The hold lives on the car,
// not on the taxi, so that it ends on time whatever happens to the taxi meanwhile (a mission's
// phone call switches the taxi off and on, which ends every routine the taxi runs). Should the
// car itself be switched off or destroyed first, the hold ends then, in the same way.
class TrafficHold : public Component {
public:
    // Stops the car's mover (paused and switched off) for `seconds` of game time, then switches
    // it on and resumes it and calls `ended`. A hold already running on the car ends first.
    // False, and nothing done, when the car is not active (a routine cannot run on it).
    bool Begin(double seconds, std::function<void()> ended);
    bool holding() const { return running_.running(); }

private:
    TimedRoutine Delaytraffic(double seconds, WeakRef<WaypointMover> mover, std::function<void()> ended);

    RoutineHandle running_;
};
