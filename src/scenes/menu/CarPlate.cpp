/*
 * Looks each frame for the active child among the first kCarCount children of the car list, taking
 * the last if several are active, and rewrites the label just when that car number changes.
 */
#include "scenes/menu/CarPlate.h"

#include "platform/SceneNode.h"
#include "platform/ui/Text.h"
#include "scenes/TaxiFleet.h"

void CarPlate::Update() {
    if (!allCars || !label) return;
    int shown = 0;
    for (std::size_t i = 0; i < allCars->childCount() && static_cast<int>(i) < kCarCount; ++i) {
        if (allCars->child(i).activeSelf()) shown = static_cast<int>(i) + 1;
    }
    // Zero stands for no car. It is also the starting value, so until a first car shows, the label
    // keeps the text it was built with.
    if (shown == shown_) return;
    shown_ = shown;
    label->text = shown ? CarDescription(shown) : "";
}
