#pragma once

#include <functional>

#include "platform/Component.h"

// A switch of the settings card for a setting of our own (fullscreen), built as the sound switch
// is: child 0 its off look, child 1 its on look, each look's button turning it the other way
// (Turn). It reads its state each time it shows, as the settings panel opens, so that a change
// made elsewhere (F11 for fullscreen) is what it shows.
class SettingSwitch : public Component {
public:
    std::function<bool()> read;
    std::function<void(bool on)> write;

    void OnEnable() override;
    void Turn(bool on);

private:
    void Show(bool on);
};
