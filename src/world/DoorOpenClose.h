#pragma once

#include "platform/Component.h"

// A door that stands open: on its first frame it takes the world rotation (0, 90, 0), whatever
// its parent's rotation.
class DoorOpenClose : public Component {
public:
    void Start() override;
    void OpenTheDoor();
    // Turns the door about y by the frame's time times 0: it changes nothing.
    void CloseTheDoor();
};
