#pragma once

#include <optional>
#include <vector>

#include "game/GhostTrack.h"
#include "platform/Color.h"
#include "platform/Component.h"

class LevelRun;
class Shape;

// The ghost of a mission's or test's best run: a see-through copy of the car that drove it, on
// the pose that run's taxi had at the same moment of the run's clock. It is only drawn: its node
// has no collider and no tag, so nothing the rules, the traffic or a script's `tag:` look at
// sees it, and it draws nothing from the random source. It shows when the level has a kept
// ghost and the player has not switched the ghost off (prefs "Ghost" 0).
class GhostCar : public Component {
public:
    static constexpr float kOpacity = 0.45f;

    void Start() override;
    void Update() override;

    LevelRun* run = nullptr;    // whose clock the ghost keeps to
    Shape* body = nullptr;      // the car's picture, painted as the ghost's car
    std::vector<Color> paints;  // each car's paint, by its number less one

private:
    void Place();

    std::optional<GhostTrack> track_;  // nothing while no ghost shows
};
