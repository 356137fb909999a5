#include "world/PlayerTriggerHandler.h"

#include "game/GameConstants.h"
#include "game/GamePlayScript.h"
#include "game/LevelRun.h"
#include "game/PrefKeys.h"
#include "game/Rewards.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/WaypointMover.h"
#include "platform/WeakRef.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "sound/SoundManager.h"
#include "world/FigureModel.h"
#include "world/MissionModel.h"
#include "world/Passenger.h"
#include "world/SpawnHandler.h"
#include "world/TaxiModel.h"
#include "world/TrafficHold.h"
#include "world/ZoneModel.h"

namespace {

constexpr double kFadeSeconds = 2;      // the screen goes black before the passenger moves
constexpr double kBoardingSeconds = 5;  // the passenger gets in or out
constexpr double kTrafficHold = 15;
constexpr double kPenaltyGuard = 5;
constexpr float kParkedDrag = 1000;
constexpr float kCrawl = 0.5f;  // m/s toward a car below which the taxi is standing, not driving

bool IsZone(const Collider& c) { return c.node().CompareTag("Customer") || c.node().CompareTag("ReachPoint"); }

Vec3 VelocityOf(const SceneNode& node) {
    const Rigidbody* body = node.GetComponent<Rigidbody>();
    return body ? body->velocity() : Vec3{};
}

// Whose doing a touch is. Along the line from the taxi's centre to the car's, each body's
// velocity says how fast it was closing in: the taxi drove into the car when it was moving
// toward it faster than a crawl and at least as fast as the car was moving toward the taxi.
// A taxi that stands, is parked (held by drag, or kinematic), backs away, or is caught up by
// a faster car was driven into, and the player is not fined for it.
bool TaxiDroveInto(const SceneNode& taxi, const SceneNode& car) {
    Vec3 line = car.position() - taxi.position();
    line.y = 0;
    float length = line.Length();
    if (length <= 0) return false;
    line = line * (1 / length);
    Vec3 taxiVelocity = VelocityOf(taxi), carVelocity = VelocityOf(car);
    float taxiCloses = taxiVelocity.x * line.x + taxiVelocity.z * line.z;
    float carCloses = -(carVelocity.x * line.x + carVelocity.z * line.z);
    return taxiCloses > kCrawl && taxiCloses >= carCloses;
}

}  // namespace

void PlayerTriggerHandler::Start() { rb = GetComponent<Rigidbody>(); }

// Switching the vehicle off ends its routines, the penalty guard's among them: the guard ends
// with it, or it would stay up for good and no touch would ever be fined again. (The traffic
// hold runs on the held car and goes on.)
void PlayerTriggerHandler::OnDisable() { minusXP = false; }

// --- Touching things ---

void PlayerTriggerHandler::OnTriggerEnter(Collider& other) {
    SceneNode& touched = other.node();
    GamePlayScript* game = GamePlayScript::_instance;
    if (touched.CompareTag("Traffic") && !once) TouchedTraffic(touched);
    if (IsZone(other)) {
        if (parkingImg) parkingImg->node().SetActive(true);
        return;
    }
    if (touched.CompareTag("Hurdles")) {
        engine().log().Info(touched.tag());
        if (!once && game) {
            engine().log().Error("Level Failed");
            if (failReason) failReason->text = "You touched a cone.";
            game->LevelFailed();
            once = true;
        }
    }
}

void PlayerTriggerHandler::OnTriggerStay(Collider& other) {
    if (!IsZone(other) || !parkingImg) return;
    parkingImg->fillAmount += kFillPerStep;  // float steps: the 101st reaches 1
    if (parkingImg->fillAmount < 1) return;
    if (other.node().CompareTag("Customer")) {
        ParkedAtPickUp(other.node());
    } else {
        ParkedAtDropOff(other.node());
    }
}

void PlayerTriggerHandler::OnTriggerExit(Collider& other) {
    if (!IsZone(other) || !parkingImg) return;
    parkingImg->fillAmount = 0;
    parkingImg->node().SetActive(false);
}

// --- Parking ---

void PlayerTriggerHandler::ParkOnPose(const SceneNode& zone) {
    if (SceneNode* pose = FindPart(zone, ZonePart::ParkingPose)) node().SetPositionAndRotation(pose->position(), pose->rotation());
}

void PlayerTriggerHandler::ShowBlackout() {
    if (blackoutImg) blackoutImg->node().SetActive(true);
}

void PlayerTriggerHandler::ParkedAtPickUp(SceneNode& zone) {
    ShowBlackout();
    ParkOnPose(zone);
    if (rb) rb->SetDrag(kParkedDrag);
    customer = zone.parent();
    zone.SetActive(false);
    if (parkingImg) parkingImg->node().SetActive(false);
    engine().Destroy(zone);
    StartRoutine(DelayCustomerGetIn(), "DelayCustomerGetIn");
}

void PlayerTriggerHandler::ParkedAtDropOff(SceneNode& zone) {
    ShowBlackout();
    ParkOnPose(zone);
    customer = zone.parent();
    zone.SetActive(false);
    if (parkingImg) parkingImg->node().SetActive(false);
    if (rb) rb->SetKinematic(true);
    engine().Destroy(zone);
    GamePlayScript* game = GamePlayScript::_instance;
    if (game && game->currentMode == GameMode::DrivingMode) {
        engine().log().Error("Level Completed");
        game->LevelComplete();
        game->AddXP(Rewards::kDrivingTestPassedXP);
        game->AddCoins(Rewards::kDrivingTestPassedCoins);
        return;
    }
    StartRoutine(DelayCustomerGetOut(), "DelayCustomerGetOut");
}

// --- The sequences ---

void PlayerTriggerHandler::SwitchModelPart(TaxiPart part, bool on) {
    SceneNode* model = FindPart(node(), VehiclePart::Model);
    if (SceneNode* shown = model ? FindPart(*model, part) : nullptr) shown->SetActive(on);
}

void PlayerTriggerHandler::SwitchCustomerPart(FigurePart part, bool on) {
    if (SceneNode* shown = customer ? FindPart(*customer, part) : nullptr) shown->SetActive(on);
}

void PlayerTriggerHandler::BeginSequence() {
    ShowBlackout();
    SetActiveIfPresent(ControlBtns, false);
    SetActiveIfPresent(citymap, false);
    if (GamePlayScript::_instance) GamePlayScript::_instance->StopTimer(false);
}

// The moment of the sequence: the figure shows its pizza and thanks, the driver speaks.
void PlayerTriggerHandler::GreetCustomer() {
    SwitchCustomerPart(FigurePart::PizzaBox, true);
    SwitchCustomerPart(FigurePart::Thanks, true);
    if (Animator* a = customer ? customer->GetComponent<Animator>() : nullptr) a->SetBool("receive", true);
    SoundManager::PlayBusHorn(Driver_Thankining, 2);
}

// The end of either sequence: the controls and the map come back, the figure goes.
void PlayerTriggerHandler::EndSequence() {
    SetActiveIfPresent(ControlBtns, true);
    SetActiveIfPresent(citymap, true);
    ShowBlackout();
    SetActiveIfPresent(customer, false);
}

TimedRoutine PlayerTriggerHandler::DelayCustomerGetIn() {
    BeginSequence();
    co_await WaitSeconds(kFadeSeconds);
    SwitchModelPart(TaxiPart::DoorClosedLeft, false);
    SwitchModelPart(TaxiPart::DoorClosedRight, false);
    SwitchModelPart(TaxiPart::DoorOpenLeft, true);
    SwitchModelPart(TaxiPart::DoorOpenRight, true);
    GreetCustomer();
    co_await WaitSeconds(kBoardingSeconds);

    SwitchModelPart(TaxiPart::DoorClosedLeft, true);
    SwitchModelPart(TaxiPart::DoorClosedRight, true);
    SwitchModelPart(TaxiPart::DoorOpenLeft, false);
    SwitchModelPart(TaxiPart::DoorOpenRight, false);
    EndSequence();  // the passenger is on board; the figure stays in the scene, hidden
    engine().log().Info("Passenger picked up");
    GamePlayScript* game = GamePlayScript::_instance;
    if (game) {
        switch (game->currentMode) {
            case GameMode::FreeMode:
                if (spawnScript) {
                    spawnScript->SpawnCube();
                    // The passenger on board goes where the message just sent the player.
                    if (Passenger* passenger = customer ? customer->GetComponent<Passenger>() : nullptr) {
                        passenger->SendTo(spawnScript->orderedPlace());
                    }
                    spawnScript->SpawnCharacter();
                }
                if (rb) rb->SetDrag(kDrivingDrag);
                game->AddCoins(Rewards::FareCoins(engine().random()));
                game->AddXP(Rewards::kFreeRoamFareXP);
                break;
            case GameMode::CareerMode:
                if (rb) rb->SetDrag(kDrivingDrag);
                break;
            case GameMode::MissionMode:
                engine().log().Error("Level Completed");
                game->LevelComplete();
                game->AddXP(Rewards::kMissionCompleteXP);
                SetActiveIfPresent(ControlBtns, false);
                break;
            case GameMode::DrivingMode:
                break;
        }
    }
    ShowBlackout();
    if (parkingImg) parkingImg->fillAmount = 0;
}

TimedRoutine PlayerTriggerHandler::DelayCustomerGetOut() {
    BeginSequence();
    co_await WaitSeconds(kFadeSeconds);
    SwitchModelPart(TaxiPart::PassengerSeat, false);
    SwitchModelPart(TaxiPart::RearDoorClosed, false);
    SwitchModelPart(TaxiPart::RearDoorOpen, true);
    GreetCustomer();
    co_await WaitSeconds(kBoardingSeconds);

    SwitchModelPart(TaxiPart::PassengerSeat, true);
    SwitchModelPart(TaxiPart::RearDoorClosed, true);
    SwitchModelPart(TaxiPart::RearDoorOpen, false);
    EndSequence();
    engine().log().Info("Passenger dropped off");
    if (rb) rb->SetKinematic(false);
    GamePlayScript* game = GamePlayScript::_instance;
    if (!game) co_return;
    if (game->currentMode == GameMode::FreeMode || game->currentMode == GameMode::CareerMode) {
        if (customer) engine().DestroyImmediate(*customer);
        customer = nullptr;
        if (spawnScript) spawnScript->SpawnCharacter();
        if (LevelRun* run = game->currentMode == GameMode::CareerMode ? game->Run() : nullptr) run->CountDelivery();
        game->AddCoins(Rewards::FareCoins(engine().random()));
        game->AddXP(game->currentMode == GameMode::FreeMode ? Rewards::kFreeRoamFareXP : Rewards::kCareerDeliveryXP);
        co_await WaitSeconds(1);
        const auto& lines = GameConstants::completeTour;
        game->ShowObjectiveScreen(lines[static_cast<std::size_t>(engine().random().Range(0, static_cast<int>(lines.size())))] + ".");
    } else if (game->currentMode == GameMode::MissionMode) {
        if (customer) engine().DestroyImmediate(*customer);
        customer = nullptr;
        game->ResumeTimer();
        if (!spawnScript) co_return;
        spawnScript->missionCustomers -= 1;
        if (spawnScript->missionCustomers <= 0) {
            engine().log().Error("Level Completed");
            game->LevelComplete();
            game->AddXP(Rewards::kMissionCompleteXP);
            co_return;
        }
        int level = game->selectedMissionPref;
        if (level < 0 || static_cast<std::size_t>(level) >= spawnScript->missions.size()) co_return;
        SceneNode* mission = spawnScript->missions[static_cast<std::size_t>(level)];
        for (std::size_t i = 0; mission && i < mission->childCount(); ++i) {
            if (mission->child(i).CompareTag(kMissionStopTag)) {
                mission->child(i).SetActive(true);  // the next stop
                break;
            }
        }
    }
}

// The touched car is held either way, which stops it, as is fair; the fine is for driving into
// it only. While the hold lasts no other touch counts and no hazard fails the level.
void PlayerTriggerHandler::TouchedTraffic(SceneNode& car) {
    if (car.GetComponent<WaypointMover>()) {
        TrafficHold* hold = car.GetComponent<TrafficHold>();
        if (!hold) hold = &car.AddComponent<TrafficHold>();
        auto ended = [self = WeakRef<PlayerTriggerHandler>(this)] {
            if (PlayerTriggerHandler* handler = self.get()) handler->once = false;
        };
        if (hold->Begin(kTrafficHold, ended)) once = true;
    }
    bool drivenInto = TaxiDroveInto(node(), car);
    engine().log().Info(drivenInto ? "Traffic: the taxi drove into " + car.name() : "Traffic: " + car.name() + " drove into the taxi");
    GamePlayScript* game = GamePlayScript::_instance;
    if (!drivenInto || minusXP || !game) return;
    int xp = engine().prefs().GetInt(PrefKeys::TotalXP, GameConstants::_TotalCoins);
    if (xp >= fixMinusXp) {
        game->MinusXP(fixMinusXp, "you hit a car");
        minusXP = true;
        StartRoutine(DelayMinusXp(), "DelayMinusXp");
    }
}

TimedRoutine PlayerTriggerHandler::DelayMinusXp() {
    co_await WaitSeconds(kPenaltyGuard);
    minusXP = false;
}
