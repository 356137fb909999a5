#include "scenes/GameHooks.h"

#include "game/GameConstants.h"
#include "platform/Engine.h"
#include "platform/physics/Rigidbody.h"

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
