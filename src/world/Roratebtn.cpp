/*
 * Starts a tween on the component's own node for each call.
 */
#include "world/Roratebtn.h"

#include "platform/Engine.h"

void Roratebtn::RotateTo45() { engine().tweens().RotateTo(node(), {{"x", 45}, {"time", 2.0}}); }

void Roratebtn::RotateTo0() { engine().tweens().RotateTo(node(), {{"x", 0}, {"time", 1.5}}); }
