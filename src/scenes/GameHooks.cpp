/*
 * Sets the game mode, moves the player's vehicle and works the autopilot by changing GameConstants
 * or components found on scene nodes; no state is kept here. AutopilotCars gathers the cars into a
 * list of raw pointers that the switch and the goal query take, so a held list is valid only while
 * those nodes live.
 */
#include "scenes/GameHooks.h"

#include "game/GameConstants.h"
#include "platform/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "world/Autopilot.h"

std::string GameDisplayName() { return GameConstants::_GameName; }

void SetGameMode(int mode) { GameConstants::currentMode = mode; }

std::string TeleportPlayer(SceneNode& target) {
    Engine& engine = target.engine();
    for (SceneNode* node : engine.FindAllWithTag("Player")) {
        // A tagged node without a body is passed over; the first one with a body is moved and ends
        // the search.
        Rigidbody* body = node->GetComponent<Rigidbody>();
        if (!body) continue;
        node->SetPositionAndRotation(target.position(), target.rotation());
        // Without this, the speed from before the move would carry the vehicle off the target
        // pose.
        body->SetVelocity({});
        body->SetAngularVelocity(0);
        return {};
    }
    return "no active player's vehicle in the scene";
}

// Every car of the fleet, so that the one a level activates later drives too.
void SetAutopilot(Engine& engine, bool on) { SetAutopilot(AutopilotCars(engine), on); }

void SetAutopilot(const std::vector<SceneNode*>& cars, bool on) {
    for (SceneNode* car : cars) {
        if (auto* pilot = car->GetComponent<Autopilot>()) pilot->on = on;
    }
}

AutopilotGoal AutopilotGoalOf(const std::vector<SceneNode*>& cars) {
    for (SceneNode* car : cars) {
        auto* pilot = car->GetComponent<Autopilot>();
        // The first car to pass every test gives the answer, so list order decides between
        // several.
        if (!car->activeInHierarchy() || !pilot || !pilot->on || !pilot->target()) continue;
        const SceneNode& zone = *pilot->target();
        // The parent is tested first: a zone under a CoursePath is the course's end even if tagged
        // Customer.
        const char* what = zone.parent() && zone.parent()->GetComponent<CoursePath>() ? "the end of the course"
                           : zone.tag() == "Customer"                                  ? "the customer"
                                                                                       : "the destination";
        return {.zone = &zone, .what = what, .metres = pilot->plannedMetres()};
    }
    return {};
}

std::vector<SceneNode*> AutopilotCars(const Engine& engine) {
    std::vector<SceneNode*> cars;
    engine.ForEachNode([&cars](SceneNode& node) {
        if (node.GetComponent<Autopilot>()) cars.push_back(&node);
    });
    return cars;
}
