/*
 * Switches the mark on while the stored selected car equals the showroom's current one, checking
 * each frame because paging changes that number.
 */
#include "menus/InUseMark.h"

#include "game/PrefKeys.h"
#include "menus/CarSelectionScript.h"
#include "platform/Engine.h"

void InUseMark::OnEnable() { Refresh(); }

void InUseMark::Update() { Refresh(); }

void InUseMark::OnDisable() {
    if (mark) mark->SetActive(false);
}

void InUseMark::Refresh() {
    if (!showroom || !mark) return;
    bool inUse = engine().prefs().GetInt(PrefKeys::SelectedCar, 1) == showroom->carCounter;
    // Touches the node only when its state has to change.
    if (mark->activeSelf() != inUse) mark->SetActive(inUse);
}
