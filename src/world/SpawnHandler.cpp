/*
 * Sets up a level for the current mode. Awake picks the taxi, which Start then needs, since each
 * placement moves that node. Free and career modes draw a random taxi pose and a passenger, while
 * missions and driving tests switch on a numbered node and use its start part. The last drawn
 * spawn point and template stay in R and C, so the later calls that switch the point off or word a
 * message refer to the same passenger.
 */
#include "world/SpawnHandler.h"

#include <span>

#include "game/GameConstants.h"
#include "game/GamePlayScript.h"
#include "game/PrefKeys.h"
#include "game/Saturating.h"
#include "platform/Engine.h"
#include "world/CourseModel.h"
#include "world/MissionModel.h"

namespace {

constexpr int kCareerSeconds[] = {45, 120};   // a passenger's countdown, half-open
constexpr int kMessageSeconds[] = {45, 81};   // after an order or delivery message, half-open

// Gives null for a negative or too large index, so callers can pass stored numbers unchecked. The
// sign is tested before the cast, which would turn -1 into a huge index.
SceneNode* At(const std::vector<SceneNode*>& nodes, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= nodes.size()) return nullptr;
    return nodes[static_cast<std::size_t>(index)];
}

}  // namespace

void SpawnHandler::Awake() {
    engine().time().SetTimeScale(0);
    // Cars are numbered from 1; a stored number of no car (0, negative, beyond the last) drives
    // the first. The test comes before the subtraction, which the lowest int would overflow.
    int car = engine().prefs().GetInt(PrefKeys::SelectedCar, 1);
    taxi = car >= 1 ? At(all_Taxis, car - 1) : nullptr;
    // With two cars, a stored 2 picks element 1, while a stored 3 finds nothing and falls back to
    // element 0. An empty list leaves taxi null, and PlaceTaxiAt then does nothing.
    if (!taxi) taxi = At(all_Taxis, 0);
}

void SpawnHandler::Start() {
    customerSpawnPoints = &node();
    GamePlayScript* game = GamePlayScript::_instance;
    if (!game) return;
    switch (game->currentMode) {
        case GameMode::FreeMode:
        case GameMode::CareerMode:
            SpawnTaxi();
            SpawnCharacter();
            break;
        case GameMode::MissionMode:
            SpawnMission(game->selectedMissionPref);
            break;
        case GameMode::DrivingMode:
            SpawnDrivingTest(game->selectedDrivingTestPref);
            break;
    }
}

// The taxi is inactive while its pose changes and active afterwards, even if it was off before.
// Switching it off also ends the routines it runs, so a caller must not count on one surviving the
// move.
void SpawnHandler::PlaceTaxiAt(const SceneNode& pose) {
    if (!taxi) return;
    taxi->SetActive(false);
    taxi->SetPositionAndRotation(pose.position(), pose.rotation());
    taxi->SetActive(true);
}

void SpawnHandler::SpawnTaxi() {
    if (!taxiSpawnPoints || taxiSpawnPoints->childCount() == 0) return;
    int i = engine().random().Range(0, static_cast<int>(taxiSpawnPoints->childCount()));
    PlaceTaxiAt(taxiSpawnPoints->child(static_cast<std::size_t>(i)));
}

// Draws a point, then a template, then perhaps the point again, and last the career countdown.
// Changing that order changes what a given random sequence produces. Nothing is drawn when there
// are no points or no templates.
void SpawnHandler::SpawnCharacter() {
    SceneNode* points = customerSpawnPoints ? customerSpawnPoints : &node();
    int count = static_cast<int>(points->childCount());
    if (count == 0 || characters.empty()) return;
    Random& random = engine().random();
    R = random.Range(0, count);
    C = random.Range(0, static_cast<int>(characters.size()));
    // A redraw may land on the same point: with 4 points a repeat has a chance of 1 in 16 instead
    // of 1 in 4, and with a single point it is certain.
    if (R == GameConstants::currentSpawnPoint) R = random.Range(0, count);  // once; the second draw stands
    SceneNode& point = points->child(static_cast<std::size_t>(R));
    point.SetActive(true);
    SceneNode& passenger = engine().Instantiate(characters[static_cast<std::size_t>(C)], point.position(), point.rotation());
    passenger.SetName("Customer");
    GameConstants::currentSpawnPoint = R;
    GamePlayScript* game = GamePlayScript::_instance;
    if (game && game->currentMode == GameMode::CareerMode) {
        game->StartTimer(static_cast<float>(random.Range(kCareerSeconds[0], kCareerSeconds[1])));
    }
}

void SpawnHandler::SpawnChrPointOff() {
    SceneNode* points = customerSpawnPoints ? customerSpawnPoints : &node();
    // Uses the R that SpawnCharacter stored; the range test covers a node that has fewer children
    // than that.
    if (R >= 0 && static_cast<std::size_t>(R) < points->childCount()) points->child(static_cast<std::size_t>(R)).SetActive(false);
}

// Mission numbers start at 1, but the two tables differ: mission 1 takes its time from
// missionsTime[0] and its node from missions[1]. The timer starts even when the node is absent.
void SpawnHandler::SpawnMission(int level) {
    GamePlayScript* game = GamePlayScript::_instance;
    if (game && level >= 1 && static_cast<std::size_t>(level) <= GameConstants::missionsTime.size()) {
        game->StartTimer(GameConstants::missionsTime[static_cast<std::size_t>(level - 1)]);
    }
    SceneNode* mission = At(missions, level);
    if (!mission) return;
    mission->SetActive(true);
    if (SceneNode* start = FindPart(*mission, MissionPart::Start)) PlaceTaxiAt(*start);
    for (std::size_t i = 0; i < mission->childCount(); ++i) {
        // Looks at direct children only and adds to the running total, which is not reset here.
        if (mission->child(i).CompareTag(kMissionStopTag)) missionCustomers = SaturatingAdd(missionCustomers, 1);
    }
}

// Numbered like missions: test 1 uses drivingTest[1] and drivingtestObjective[0]. The objective is
// shown even when the test has no node.
void SpawnHandler::SpawnDrivingTest(int level) {
    SceneNode* test = At(drivingTest, level);
    if (test) {
        test->SetActive(true);
        if (SceneNode* start = FindPart(*test, CoursePart::Start)) PlaceTaxiAt(*start);
    }
    GamePlayScript* game = GamePlayScript::_instance;
    if (game && level >= 1 && static_cast<std::size_t>(level) <= GameConstants::drivingtestObjective.size()) {
        game->ShowObjectiveScreen(GameConstants::drivingtestObjective[static_cast<std::size_t>(level - 1)]);
    }
}

// A customer's name from the table the template's number picks, a place, and in career the
// countdown that the message starts, drawn in that order.
std::pair<std::string, std::string> SpawnHandler::DrawOrder(bool female) {
    Random& random = engine().random();
    std::span<const std::string> names = female ? std::span<const std::string>(GameConstants::femaleNames)
                                                : std::span<const std::string>(GameConstants::maleNames);
    // The drawn number indexes the table directly, so the name tables, and the places below, must
    // not be empty.
    std::string name = names[static_cast<std::size_t>(random.Range(0, static_cast<int>(names.size())))];
    const auto& places = GameConstants::placesNames;
    std::string place = places[static_cast<std::size_t>(random.Range(0, static_cast<int>(places.size())))];
    orderedPlace_ = place;
    GamePlayScript* game = GamePlayScript::_instance;
    if (game && game->currentMode == GameMode::CareerMode) {
        // Whole seconds from 45 to 80, since the upper bound is left out.
        game->StartTimer(static_cast<float>(random.Range(kMessageSeconds[0], kMessageSeconds[1])));
    }
    return {name, place};
}

void SpawnHandler::NewOrderAlert() {
    // The draw comes before the test for a game script, so the random sequence advances and
    // orderedPlace_ changes even when no message can be shown.
    auto [name, place] = DrawOrder(C <= 2);
    if (GamePlayScript* game = GamePlayScript::_instance) {
        game->GiveOrderFirst(std::string("HI! ") + kGreetingName + " " + name +
                             ".Is Waiting For Ordered Pizza Please Go & Deliver a Pizza to " + place + ". Be A Good Pizza Boy");
    }
}

void SpawnHandler::FreeModeStartScene() { NewOrderAlert(); }

void SpawnHandler::SpawnCube() {
    auto [name, place] = DrawOrder(C <= 1);
    if (GamePlayScript* game = GamePlayScript::_instance) {
        game->ShowObjectiveScreen("Now Go to" + name + " Home & Deliver a Pizza to " + place + ".");
    }
}
