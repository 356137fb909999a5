#include "GamePlayFixture.h"
#include "game/AutoText.h"
#include "game/PrefKeys.h"
#include "game/TimerScript.h"
#include "platform/Random.h"
#include "platform/WaypointMover.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "scenes/GameHooks.h"
#include "world/SpawnHandler.h"

namespace {

// Free roam, career, missions and tests played through the player's taxi: it is put on a
// zone's parking pose and left there, one physics step a frame.
class PassengerTest : public GamePlayTest {
protected:
    GamePlayScript& Play(int mode) {
        GameConstants::currentMode = mode;
        engine.LoadScene("_GamePlay");
        Node("traffic").SetActive(false);  // no traffic bumping the taxi, unless a test wants it
        Steps(1);
        return game();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(0.02);
    }
    void StepSeconds(double s) { Steps(static_cast<int>(std::lround(s / 0.02))); }
    SceneNode& Taxi() { return *engine.FindWithTag("Player"); }
    float Fill() { return Node("Canvas/parkingImg").GetComponent<Image>()->fillAmount; }
    void ParkOn(SceneNode& zone) {
        ASSERT_EQ(TeleportPlayer(zone.child(0)), "");
    }
    SpawnHandler& Spawner() { return *Node("SpawnHandler").GetComponent<SpawnHandler>(); }
    // The whole text the objective screen reveals.
    std::string ObjectiveText() {
        return Node("Canvas/objectiveScreen/objectivePanel/objectiveText").GetComponent<AutoText>()->objectiveText;
    }
};

TEST_F(PassengerTest, FreeRoamPickUpAndDropOffPayAndPlaceTheNextPassenger) {
    Play(1);
    SceneNode& passenger = Node("Customer");
    SceneNode& zone = passenger.child(5);
    ParkOn(zone);
    Steps(100);
    EXPECT_FLOAT_EQ(Fill(), 0.9999993f);  // a hundred steps of 0.01 fall a hair short
    EXPECT_TRUE(Active("Canvas/parkingImg"));
    Steps(1);  // the 101st parks
    EXPECT_TRUE(Active("Canvas/blackoutImg"));
    EXPECT_FLOAT_EQ(Taxi().GetComponent<Rigidbody>()->drag(), 1000);
    EXPECT_FALSE(Active("Canvas/BikeControlBtns"));
    StepSeconds(2);
    EXPECT_TRUE(Active("Taxi.1/model/doorOpenLeft"));
    EXPECT_TRUE(passenger.child(2).activeSelf());
    StepSeconds(5);
    EXPECT_FALSE(passenger.activeSelf());  // on board
    EXPECT_TRUE(Active("Canvas/BikeControlBtns"));
    EXPECT_FLOAT_EQ(Taxi().GetComponent<Rigidbody>()->drag(), 0.05f);
    int coins = Pref(PrefKeys::TotalCoins, 0);
    EXPECT_GE(coins, 50);
    EXPECT_LE(coins, 99);
    EXPECT_EQ(Pref(PrefKeys::TotalXP, 0), 100);
    EXPECT_EQ(ObjectiveText().rfind("Now Go to", 0), 0u) << ObjectiveText();
    EXPECT_EQ(Fill(), 0.0f);

    // Its destination shows; the next passenger already waits.
    SceneNode* destination = engine.Find("Destination");
    ASSERT_NE(destination, nullptr);
    ASSERT_NE(engine.Find("Customer"), nullptr);
    game().OK_ButtonPressed();
    ParkOn(destination->child(5));
    Steps(101);
    EXPECT_TRUE(Taxi().GetComponent<Rigidbody>()->isKinematic());
    StepSeconds(7);
    EXPECT_FALSE(Taxi().GetComponent<Rigidbody>()->isKinematic());
    EXPECT_EQ(engine.Find("Destination"), nullptr);
    EXPECT_GE(Pref(PrefKeys::TotalCoins, 0), coins + 50);
    EXPECT_EQ(Pref(PrefKeys::TotalXP, 0), 200);
    StepSeconds(1);
    bool thanked = false;
    for (const auto& line : GameConstants::completeTour) thanked = thanked || ObjectiveText() == line + ".";
    EXPECT_TRUE(thanked) << ObjectiveText();
}

TEST_F(PassengerTest, LeavingAZoneBeforeItFillsEmptiesTheIndicator) {
    Play(1);
    SceneNode& zone = Node("Customer").child(5);
    ParkOn(zone);
    Steps(60);
    EXPECT_NEAR(Fill(), 0.6f, 0.001f);
    TeleportPlayer(Node("taxiSpawnPoints").child(0));
    Steps(2);
    EXPECT_EQ(Fill(), 0.0f);
    EXPECT_FALSE(Active("Canvas/parkingImg"));
    ParkOn(zone);
    Steps(100);
    EXPECT_TRUE(zone.activeSelf());  // from 0 again: not parked yet
}

TEST_F(PassengerTest, SpawnDrawsFollowTheirOrderAndRedrawOnceAgainstThePreviousPoint) {
    for (int previous : {0, 3}) {
        SCOPED_TRACE(previous);
        GameConstants::currentSpawnPoint = previous;
        EngineOptions o = Options();
        // The same seed as the engine's: taxi start, then R, then C, then one re-draw of R.
        Random replica(o.seed);
        int taxiPoint = replica.Range(0, 4);
        int r = replica.Range(0, 15);
        int c = replica.Range(0, 6);
        if (r == previous) r = replica.Range(0, 15);
        (void)taxiPoint;
        engine.random() = Random(o.seed);
        Play(1);
        EXPECT_EQ(GameConstants::currentSpawnPoint, r);
        EXPECT_TRUE(Node("SpawnHandler").child(static_cast<std::size_t>(r)).activeSelf());
        EXPECT_EQ(Node("Customer").position(), Node("SpawnHandler").child(static_cast<std::size_t>(r)).position());
        const char* looks[] = {"woman", "girl", "teen", "man", "oldman", "boy"};
        EXPECT_NE(Node("Customer").Find(std::string("body.") + looks[c]), nullptr);
    }
}

// The order alert counts template 2 as female, the next-delivery message as male.
TEST_F(PassengerTest, MessagesTakeTheirNamesFromTheTemplatesTableAndReadExactly) {
    // Find a seed whose first passenger is template 2, replaying the engine's draws.
    std::uint64_t seed = 1;
    int c = -1, previous = GameConstants::currentSpawnPoint;
    for (;; ++seed) {
        Random replica(seed);
        replica.Range(0, 4);  // the taxi's start
        int r = replica.Range(0, 15);
        c = replica.Range(0, 6);
        if (r == previous) replica.Range(0, 15);
        if (c == 2) break;
    }
    Random replica(seed);
    replica.Range(0, 4);
    int r = replica.Range(0, 15);
    replica.Range(0, 6);
    if (r == previous) replica.Range(0, 15);
    engine.random() = Random(seed);
    Play(1);
    const auto& women = GameConstants::femaleNames;
    const auto& men = GameConstants::maleNames;
    const auto& places = GameConstants::placesNames;

    Spawner().NewOrderAlert();
    std::string name = women[static_cast<std::size_t>(replica.Range(0, static_cast<int>(women.size())))];
    std::string place = places[static_cast<std::size_t>(replica.Range(0, static_cast<int>(places.size())))];
    EXPECT_EQ(Node("Canvas/StartObjectiveScreen/orderPanel/orderText").GetComponent<AutoText>()->objectiveText,
              "HI! Tony " + name + ".Is Waiting For Ordered Pizza Please Go & Deliver a Pizza to " + place +
                  ". Be A Good Pizza Boy");

    Spawner().SpawnCube();
    name = men[static_cast<std::size_t>(replica.Range(0, static_cast<int>(men.size())))];
    place = places[static_cast<std::size_t>(replica.Range(0, static_cast<int>(places.size())))];
    EXPECT_EQ(ObjectiveText(), "Now Go to" + name + " Home & Deliver a Pizza to " + place + ".");
    EXPECT_TRUE(Node("GameController").GetComponent<TimerScript>()->stop);  // no countdown in free roam
}

TEST_F(PassengerTest, OneSpawnPointTakesEveryPassengerAndTheChoiceSurvivesAReload) {
    GameConstants::currentMode = 1;
    engine.LoadScene("_GamePlay");
    SceneNode& points = Node("SpawnHandler");
    while (points.childCount() > 1) engine.DestroyImmediate(points.child(1));
    Steps(1);
    EXPECT_EQ(GameConstants::currentSpawnPoint, 0);
    Spawner().SpawnCharacter();
    EXPECT_EQ(GameConstants::currentSpawnPoint, 0);
    engine.LoadScene("_GamePlay");
    EXPECT_EQ(GameConstants::currentSpawnPoint, 0);  // kept across the reload, compared afresh
}

TEST_F(PassengerTest, CareerCountdownsAreWholeSecondsInTheirRanges) {
    for (int run = 0; run < 8; ++run) {
        Play(3);
        float t = Node("GameController").GetComponent<TimerScript>()->timeVal;
        EXPECT_GE(t, 44.9f);
        EXPECT_LT(t, 120.0f);
        Spawner().SpawnCube();
        float message = Node("GameController").GetComponent<TimerScript>()->timeVal;
        EXPECT_GE(message, 45.0f);
        EXPECT_LE(message, 80.0f);
        EXPECT_EQ(message, std::floor(message));
    }
}

TEST_F(PassengerTest, TwoStopMissionGoesStopByStopAndCompletesOnTheLast) {
    engine.prefs().SetInt(PrefKeys::SelectedMission, 2);
    Play(4);
    EXPECT_EQ(Spawner().missionCustomers, 2);
    EXPECT_EQ(Node("GameController").GetComponent<TimerScript>()->timeVal, 120.0f - 0.02f);
    game().OkGotIt();
    SceneNode& mission = Node("missions/mission.2");
    EXPECT_TRUE(mission.child(1).activeSelf());
    EXPECT_FALSE(mission.child(2).activeSelf());
    ParkOn(mission.child(1).child(5));
    Steps(101);
    StepSeconds(7.1);
    EXPECT_EQ(Spawner().missionCustomers, 1);
    EXPECT_FALSE(Node("GameController").GetComponent<TimerScript>()->stop);  // resumed
    ASSERT_NE(mission.Find("stop.2"), nullptr);
    EXPECT_TRUE(mission.Find("stop.2")->activeSelf());
    EXPECT_EQ(mission.Find("stop.1"), nullptr);
    ParkOn(mission.Find("stop.2")->child(5));
    Steps(101);
    StepSeconds(7.1);
    EXPECT_EQ(Spawner().missionCustomers, 0);
    EXPECT_EQ(Pref(PrefKeys::TotalXP, 0), 300);
    EXPECT_TRUE(engine.log().Contains("Level Completed"));
    StepSeconds(2.1);
    EXPECT_TRUE(Active("Canvas/levelcompleteScreen"));
}

TEST_F(PassengerTest, TestGoalCompletesAtOnceAndAConeFailsTheLevelOnce) {
    Play(2);
    SceneNode& course = Node("drivingTests/test.1");
    EXPECT_TRUE(course.activeSelf());
    EXPECT_EQ(Taxi().position(), course.child(0).position());
    ParkOn(*course.Find("goal"));
    Steps(101);
    EXPECT_EQ(Pref(PrefKeys::TotalXP, 0), 500);
    EXPECT_EQ(Pref(PrefKeys::TotalCoins, 0), 250);
    EXPECT_TRUE(Active("Canvas/blackoutImg"));
    StepSeconds(8);
    EXPECT_TRUE(Taxi().GetComponent<Rigidbody>()->isKinematic());  // no sequence runs to release it

    engine.prefs().SetInt(PrefKeys::TotalXP, 1000);
    Play(2);
    SceneNode* cone = Node("drivingTests/test.1").Find("cone.0");
    ASSERT_NE(cone, nullptr);
    TeleportPlayer(*cone);
    Steps(2);
    EXPECT_EQ(Pref(PrefKeys::TotalXP, 0), 800);
    EXPECT_EQ(TextOf("Canvas/levelfailScreen/failReason"), "You touched a cone.");
    TeleportPlayer(*Node("drivingTests/test.1").Find("cone.3"));
    Steps(2);
    EXPECT_EQ(Pref(PrefKeys::TotalXP, 0), 800);  // a second cone does nothing
}

TEST_F(PassengerTest, TouchingTrafficHoldsTheCarFifteenSecondsAndCostsFiftyXpWhenThereAreFifty) {
    struct Case {
        int xp;
        int after;
    };
    for (Case c : {Case{49, 49}, Case{120, 70}}) {
        SCOPED_TRACE(c.xp);
        engine.prefs().SetInt(PrefKeys::TotalXP, c.xp);
        GameConstants::currentMode = 1;
        engine.LoadScene("_GamePlay");
        Steps(1);
        std::vector<SceneNode*> cars = engine.FindAllWithTag("Traffic");
        WaypointMover& first = *cars[0]->GetComponent<WaypointMover>();
        TeleportPlayer(*cars[0]);
        Steps(2);
        EXPECT_TRUE(first.paused());
        EXPECT_EQ(Pref(PrefKeys::TotalXP, 0), c.after);
        // A second car within the hold: nothing.
        WaypointMover& second = *cars[5]->GetComponent<WaypointMover>();
        TeleportPlayer(*cars[5]);
        Steps(2);
        EXPECT_FALSE(second.paused());
        EXPECT_EQ(Pref(PrefKeys::TotalXP, 0), c.after);
        TeleportPlayer(Node("sites/test.1"));
        StepSeconds(15);
        EXPECT_FALSE(first.paused());
        EXPECT_TRUE(first.enabled());
    }
}

}  // namespace
