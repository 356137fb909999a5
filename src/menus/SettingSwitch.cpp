/*
 * Delegates a switch's state to two callbacks; either may be unset, and Turn still changes the
 * look.
 */
#include "menus/SettingSwitch.h"

#include "platform/SceneNode.h"

void SettingSwitch::OnEnable() {
    if (read) Show(read());
}

void SettingSwitch::Turn(bool on) {
    if (write) write(on);
    Show(on);
}

void SettingSwitch::Show(bool on) {
    if (node().childCount() < 2) return;
    node().child(on ? 0 : 1).SetActive(false);
    node().child(on ? 1 : 0).SetActive(true);
}
