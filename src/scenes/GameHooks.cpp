#include "scenes/GameHooks.h"

#include "game/GameConstants.h"
#include "platform/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "world/Autopilot.h"

void SetGameMode(int mode) { GameConstants::currentMode = mode; }

std::string TeleportPlayer(SceneNode& target) {
    Engine& engine = target.engine();
    for (SceneNode* node : engine.FindAllWithTag("Player")) {
        Rigidbody* body = node->GetComponent<Rigidbody>();
        if (!body) continue;
        node->SetPositionAndRotation(target.position(), target.rotation());
        body->SetVelocity({});
        body->SetAngularVelocity(0);
        return {};
    }
    return "no active player's vehicle in the scene";
}

void SetAutopilot(Engine& engine, bool on) {
    // Every car of the fleet, so that the one a level activates later drives too.
    engine.ForEachNode([on](SceneNode& node) {
        if (auto* pilot = node.GetComponent<Autopilot>()) pilot->on = on;
    });
}
