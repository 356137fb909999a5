/*
 * Collisions with a node tagged Player switch the WaypointMover found in Start off, and parting
 * switches it on; without a mover nothing happens.
 */
#include "world/AiCarStopScript.h"

#include "platform/SceneNode.h"
#include "platform/WaypointMover.h"
#include "platform/physics/Collider.h"

namespace {

bool IsPlayer(const Collision& c) { return c.collider.node().CompareTag("Player"); }

}  // namespace

void AiCarStopScript::Start() { sm = GetComponent<WaypointMover>(); }

void AiCarStopScript::OnCollisionEnter(Collision& c) {
    if (sm && IsPlayer(c)) sm->SetEnabled(false);
}

// Repeats the switch-off while contact lasts, so a mover enabled in the meantime stops again.
void AiCarStopScript::OnCollisionStay(Collision& c) {
    if (sm && IsPlayer(c)) sm->SetEnabled(false);
}

void AiCarStopScript::OnCollisionExit(Collision& c) {
    if (sm && IsPlayer(c)) sm->SetEnabled(true);
}
