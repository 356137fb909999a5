#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/TaxiSpawner.h"
#include "platform/Component.h"
#include "platform/Scene.h"

class SceneNode;

// Puts the level in place for its mode: the player's taxi at a start pose, passengers at the
// customer spawn points (its own node's children), the chosen mission or driving test, and the
// order and next-delivery messages.
class SpawnHandler : public Component, public TaxiSpawner {
public:
    // The given name the order alert greets the player by.
    static constexpr const char* kGreetingName = "Tony";

    void Awake() override;  // stops time (the controller starts it again) and picks the car
    void Start() override;  // places what the mode needs

    void SpawnTaxi() override;
    void SpawnCharacter();
    void SpawnChrPointOff();
    void SpawnMission(int level);
    void SpawnDrivingTest(int level);
    void SpawnCube();
    void NewOrderAlert();
    void FreeModeStartScene();
    // The place the last order message named (empty before the first).
    const std::string& orderedPlace() const { return orderedPlace_; }

    // Fields, in declaration order (customerSpawnPoints is set on the first frame).
    SceneNode* taxiSpawnPoints = nullptr;
    std::vector<Template> characters;     // passenger templates: 0 and 1 female, 3 and up male
    std::vector<SceneNode*> missions;     // by mission number; element 0 unused
    std::vector<SceneNode*> drivingTest;  // by test number; element 0 unused
    std::vector<SceneNode*> all_Taxis;    // by car number - 1
    SceneNode* taxi = nullptr;
    std::int32_t missionCustomers = 0;

private:
    void PlaceTaxiAt(const SceneNode& pose);
    std::pair<std::string, std::string> DrawOrder(bool female);

    SceneNode* customerSpawnPoints = nullptr;
    int R = 0;
    int C = 0;
    std::string orderedPlace_;
};
