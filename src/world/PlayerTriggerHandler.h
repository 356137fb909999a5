#pragma once

#include <cstdint>

#include "game/Rewards.h"
#include "platform/AudioClip.h"
#include "platform/Component.h"
#include "world/FigureModel.h"
#include "world/TaxiModel.h"

class Image;
class Rigidbody;
class SceneNode;
class SpawnHandler;
class Text;

// On the player's vehicle: parking in zones ("Customer" to pick a passenger up, "ReachPoint" to
// drop one off or reach a test's goal), the boarding and alighting sequences with their rewards,
// touching traffic (the car is held 15 s; 50 XP are taken, when there are 50, if the taxi drove
// into it) and hazards (the level fails).
class PlayerTriggerHandler : public Component {
public:
    static constexpr float kFillPerStep = 0.01f;  // of the parking indicator, each physics step
    // The linear drag of the vehicle's body while it drives: from its first frame, and again
    // after a boarding has held it with a heavy drag.
    static constexpr float kDrivingDrag = 0.05f;

    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // Fields, in declaration order.
    SpawnHandler* spawnScript = nullptr;
    Image* parkingImg = nullptr;
    Image* blackoutImg = nullptr;
    AudioClipRef Driver_Thankining;
    Rigidbody* rb = nullptr;
    SceneNode* ControlBtns = nullptr;
    SceneNode* citymap = nullptr;
    // Where the level-failed screen says why (ours: a licence test's player wants the reason).
    Text* failReason = nullptr;

private:
    void ParkOnPose(const SceneNode& zone);
    void ParkedAtPickUp(SceneNode& zone);
    void ParkedAtDropOff(SceneNode& zone);
    void BeginSequence();
    void GreetCustomer();
    void EndSequence();
    TimedRoutine DelayCustomerGetIn();
    TimedRoutine DelayCustomerGetOut();
    void TouchedTraffic(SceneNode& car);
    TimedRoutine DelayMinusXp();
    void SwitchModelPart(TaxiPart part, bool on);
    void SwitchCustomerPart(FigurePart part, bool on);
    void ShowBlackout();

    SceneNode* customer = nullptr;
    bool once = false;
    bool minusXP = false;
    std::int32_t fixMinusXp = Rewards::kTrafficFineXP;
};
