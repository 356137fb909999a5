#pragma once

#include "platform/Component.h"

// An on/off switch of the settings kept in one prefs key (1 on, 0 off, on by default), on a
// panel whose child 0 is the OFF look (its button turns the setting on) and child 1 the ON look:
// the panel shows the stored choice each time it is switched on.
class PrefSwitch : public Component {
public:
    void OnEnable() override;

    void TurnOn();
    void TurnOff();
    bool on() const;

    const char* key = nullptr;

private:
    void Show(bool isOn);
};
