#pragma once

#include <string>
#include <vector>

class Engine;
class SceneNode;

// What automation scripts may do to the game.
// `set mode N` (1 free roam, 2 test, 3 career, 4 mission), read by the game-play scene when it loads.
void SetGameMode(int mode);
// The modes a script or a demo may set; the game-play scene loads as no other.
constexpr int kFirstMode = 1, kLastMode = 4;
// `teleport REF`: the player's vehicle takes the node's world position and rotation, standing
// still. Empty on success, else why not.
std::string TeleportPlayer(SceneNode& target);
// `autopilot on|off`: the built-in driver takes the wheel of the player's vehicle.
void SetAutopilot(Engine& engine, bool on);
// The same for a set of cars found before (a driver that switches them every frame holds them).
void SetAutopilot(const std::vector<SceneNode*>& cars, bool on);
// Where the autopilot of the active car among `cars` drives: its target zone (null when it drives
// nowhere), what the zone is to a player ("the customer", "the destination", "the end of the
// course") and the length of the route planned to it, in metres.
struct AutopilotGoal {
    const SceneNode* zone = nullptr;
    std::string what;
    float metres = 0;
};
AutopilotGoal AutopilotGoalOf(const std::vector<SceneNode*>& cars);
// Every car of the fleet, active or not: the nodes that carry an autopilot, in hierarchy order.
std::vector<SceneNode*> AutopilotCars(const Engine& engine);

// What the program's window is called: the game's display name (the setting "gameName", as the
// splash and the menu show it), or empty when that setting is.
std::string GameDisplayName();
