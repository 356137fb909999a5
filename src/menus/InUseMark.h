#pragma once

#include "platform/Component.h"

class CarSelectionScript;
class SceneNode;

// On the showroom's select button: while the button shows and the car on show is the one in use
// (the stored "Selected_Car"), a mark saying so lies over the button, instead of an offer to
// select the car the player already drives. The mark takes the taps and the keys' highlight
// passes it by, as for any button a panel covers; the button itself stays as the showroom's
// rules leave it, and the mark goes with it.
class InUseMark : public Component {
public:
    // As the button shows (the lock state of a car shown), and each frame while it shows.
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    const CarSelectionScript* showroom = nullptr;
    SceneNode* mark = nullptr;  // over the button, drawn after it

private:
    void Refresh();
};
