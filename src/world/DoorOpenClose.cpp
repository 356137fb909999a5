/*
 * Start sets the node's world rotation once; after that the door turns along with whatever parent
 * carries it.
 */
#include "world/DoorOpenClose.h"

#include "platform/Engine.h"

void DoorOpenClose::Start() { OpenTheDoor(); }

void DoorOpenClose::OpenTheDoor() { node().SetRotation(Quat::Euler({0, 90, 0})); }

void DoorOpenClose::CloseTheDoor() {
    float degrees = static_cast<float>(engine().time().deltaTime()) * 0;
    node().SetLocalRotation(node().localRotation() * Quat::AngleAxis(degrees, {0, 1, 0}));
}
