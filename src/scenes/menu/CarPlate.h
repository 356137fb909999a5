#pragma once

#include "platform/Component.h"

class SceneNode;
class Text;

// The showroom's name plate: names whichever car is on show.
class CarPlate : public Component {
public:
    SceneNode* allCars = nullptr;
    Text* label = nullptr;

    void Update() override;

private:
    int shown_ = 0;
};
