/*
 * Shows the current count as soon as the component is enabled, then raises it by one after each
 * one-second wait and rewrites the label.
 */
#include "scenes/demo/DemoClock.h"

#include "platform/Engine.h"
#include "platform/ui/Text.h"

void DemoClock::OnEnable() {
    label->text = "Ticks: " + std::to_string(ticks);
    StartRoutine(Tick(), "Tick");
}

TimedRoutine DemoClock::Tick() {
    while (true) {
        co_await WaitSeconds(1);
        ++ticks;
        label->text = "Ticks: " + std::to_string(ticks);
    }
}
