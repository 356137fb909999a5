#pragma once

#include <string>
#include <vector>

#include "platform/Vec3.h"

class Button;
class LevelRun;
class SceneNode;

// The on-screen driving controls the cars listen to.
struct DrivingButtons {
    Button* steerLeft = nullptr;
    Button* steerRight = nullptr;
    Button* accelerate = nullptr;
    Button* brake = nullptr;
};

// The five drivable cars (car numbers 1 to 5, the showroom's order), switched off: root tagged
// "Player" with the body, a solid collider and a larger trigger, the controller and a map
// marker; child 0 the model, whose parts (world/TaxiModel.h) boarding and alighting swap.
std::vector<SceneNode*> BuildTaxis(SceneNode& root, const DrivingButtons& buttons);
// The solid body of every taxi: width, height and length, metres.
inline constexpr Vec3 kTaxiBody{2.0f, 1.5f, 4.4f};

inline constexpr int kCarCount = 5;
// How car `number` (1 to kCarCount) looks from above: its paint and the model's parts. The
// showroom shows the same cars as the streets.
void AddCarLook(SceneNode& car, int number);
// Car `number`'s name and top speed, as the showroom shows them.
std::string CarDescription(int number);
// The ghost of a level's best run: a node that only draws, with no collider, no tag and no
// marker, that shows whichever car its ghost file names (game/GhostCar.h). Built last, so that
// no other node's place in the scene moves.
SceneNode& BuildGhost(SceneNode& root, LevelRun& run);
