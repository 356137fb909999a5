#pragma once

#include "platform/Component.h"

// Controls that tilt their node through the tween service: 45 degrees about x over 2 s, and back
// to 0 over 1.5 s. Roratebtn and rotatebreak behave the same.
class Roratebtn : public Component {
public:
    void RotateTo45();
    void RotateTo0();
};

class rotatebreak : public Roratebtn {};
