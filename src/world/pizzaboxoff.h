#pragma once

#include "platform/Component.h"

class SceneNode;

// The pizza box changing hands: off the pizza boy, into the customer's hands.
class pizzaboxoff : public Component {
public:
    SceneNode* pizzabox = nullptr;
    SceneNode* receivepizzabox = nullptr;

    void PizzaBoyBoxOff();
    void CustomerBoxOn();
};
