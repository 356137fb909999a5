/*
 * Ties a component to its node's engine: routine calls go to the scheduler with this component as
 * owner, and destruction runs the resets left by BindInstance.
 */
#include "platform/Component.h"

#include <algorithm>

#include "platform/Engine.h"

Component::~Component() {
    for (auto& reset : instanceResets_) reset();
}

Engine& Component::engine() const { return node_->engine(); }

RoutineHandle Component::StartRoutine(TimedRoutine body, std::string name) {
    if (!node_->activeInHierarchy()) {
        engine().log().Error("routine '" + name + "' not started: '" + node_->name() + "' is inactive");
        return {};
    }
    return engine().routines().Start(*this, std::move(body), std::move(name));
}

void Component::StopRoutine(std::string_view name) { engine().routines().StopNamed(*this, name); }

void Component::StopRoutine(RoutineHandle routine) {
    auto& owned = routines_;
    // Only ids in this component's own list are passed on, so another component's routine cannot
    // be stopped from here.
    if (std::find(owned.begin(), owned.end(), routine.id()) != owned.end()) engine().routines().Stop(routine.id());
}

void Component::StopAllRoutines() { engine().routines().StopAll(*this); }
