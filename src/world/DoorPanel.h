#pragma once

#include "platform/Component.h"

class Shape;

// Beside DoorOpenClose on an open door of a car: keeps the door's drawn panel standing straight
// out of the car's side from its hinge, whatever turn DoorOpenClose gave the node. That rule sets
// the door's world rotation to (0, 90, 0) on its first frame, so the node's turn against the car
// depends on the car's heading at that moment; drawn as built, the panel would lie along the body
// (a car heading 0 or 180 degrees) or cross it (270). Visual only: the node keeps its rotation,
// and only the shape's offset and size follow the car.
class DoorPanel : public Component {
public:
    float side = 1;       // +1 a door on the car's right, -1 on its left
    float length = 1.05f;  // metres out from the hinge
    float thickness = 0.2f;

    void Awake() override;
    void LateUpdate() override;

private:
    Shape* panel_ = nullptr;
};
