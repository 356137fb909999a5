#pragma once

#include "platform/Component.h"

class Text;
class SceneNode;

// The demo's buttons: a counter stored in the prefs under "DemoPoints", a panel to show and hide,
// a pause that stops game time, a reload and a quit.
class DemoCounter : public Component {
public:
    Text* pointsText = nullptr;
    SceneNode* panel = nullptr;

    void Awake() override;
    void AddPoint();
    void TogglePanel();
    void Pause(bool paused);
    void Reload();
    void Quit();
};
