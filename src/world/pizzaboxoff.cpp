/*
 * Switches each box separately; a node left unset is skipped.
 */
#include "world/pizzaboxoff.h"

#include "platform/SceneNode.h"

void pizzaboxoff::PizzaBoyBoxOff() {
    if (pizzabox) pizzabox->SetActive(false);
}

void pizzaboxoff::CustomerBoxOn() {
    if (receivepizzabox) receivepizzabox->SetActive(true);
}
