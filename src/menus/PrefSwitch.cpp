/*
 * Keeps a two-look switch in step with one prefs key, storing each turn before showing it.
 */
#include "menus/PrefSwitch.h"

#include "platform/Engine.h"

void PrefSwitch::OnEnable() { Show(on()); }

// Without a key the switch reads as off, despite the default of 1.
bool PrefSwitch::on() const { return key && engine().prefs().GetInt(key, 1) != 0; }

void PrefSwitch::TurnOn() {
    if (key) engine().prefs().SetInt(key, 1);
    Show(true);
}

void PrefSwitch::TurnOff() {
    if (key) engine().prefs().SetInt(key, 0);
    Show(false);
}

void PrefSwitch::Show(bool isOn) {
    if (node().childCount() < 2) return;
    node().child(isOn ? 0 : 1).SetActive(false);
    node().child(isOn ? 1 : 0).SetActive(true);
}
