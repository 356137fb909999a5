#include <functional>
#include <set>

#include "CityPlayFixture.h"
#include "game/AutoText.h"
#include "game/PrefKeys.h"
#include "game/TimerScript.h"
#include "platform/Animator.h"
#include "platform/MapMarker.h"
#include "platform/Random.h"
#include "platform/VehicleController.h"
#include "platform/WaypointMover.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "scenes/GameHooks.h"
#include "sound/SoundManager.h"
#include "world/PlayerTriggerHandler.h"
#include "world/CourseModel.h"
#include "world/FigureModel.h"
#include "world/MissionModel.h"
#include "world/SpawnHandler.h"

namespace {

const char* const kLooks[] = {"woman", "girl", "teen", "man", "oldman", "boy"};  // the templates' order

// Free roam, career, missions and tests played through the player's taxi: it is put on a
// zone's parking pose and left there, one physics step a frame.
class PassengerTest : public CityPlayTest {
protected:
    bool ModelPart(const char* part) { return Active(std::string("Taxi.1/model/") + part); }
    float Fill() { return Node("Canvas/parkingImg").GetComponent<Image>()->fillAmount; }
    TimerScript& Timer() { return *Node("GameController").GetComponent<TimerScript>(); }
    SpawnHandler& Spawner() { return *Node("SpawnHandler").GetComponent<SpawnHandler>(); }
    // The whole text the objective screen reveals.
    std::string ObjectiveText() {
        return Node("Canvas/objectiveScreen/objectivePanel/objectiveText").GetComponent<AutoText>()->objectiveText;
    }
    bool Thanked() {
        for (const auto& line : GameConstants::completeTour) {
            if (ObjectiveText() == line + ".") return true;
        }
        return false;
    }
    // The look a passenger was built with: its body part is named after it.
    static std::string LookOf(SceneNode& passenger) {
        for (const char* look : kLooks) {
            if (passenger.Find(std::string("body.") + look)) return look;
        }
        return "none";
    }
};

TEST_F(PassengerTest, FreeRoamPickUpAndDropOffPayAndPlaceTheNextPassenger) {
    Play(1);
    SceneNode& passenger = Node("Customer");
    SceneNode& zone = PartOf(passenger, FigurePart::Zone);
    PlayerTriggerHandler& handler = *Taxi().GetComponent<PlayerTriggerHandler>();
    ParkOn(zone);
    Steps(100);
    EXPECT_FLOAT_EQ(Fill(), 0.9999993f);  // a hundred steps of 0.01 fall a hair short
    EXPECT_TRUE(Active("Canvas/parkingImg"));
    EXPECT_TRUE(zone.activeSelf());
    Steps(1);  // the 101st parks
    EXPECT_TRUE(Active("Canvas/blackoutImg"));
    EXPECT_FALSE(Active("Canvas/parkingImg"));
    EXPECT_FLOAT_EQ(TaxiBody().drag(), 1000);
    EXPECT_FALSE(Active("Canvas/BikeControlBtns"));
    EXPECT_FALSE(Active("Canvas/citymap"));

    // The doors open two seconds after parking: the passenger shows the pizza and thanks.
    EXPECT_NEAR(SecondsUntil([&] { return ModelPart("doorOpenLeft"); }), 2.0, kOneFrame);
    EXPECT_TRUE(ModelPart("doorOpenRight"));
    EXPECT_FALSE(ModelPart("doorClosedLeft"));
    EXPECT_FALSE(ModelPart("doorClosedRight"));
    EXPECT_TRUE(PartOf(passenger, FigurePart::PizzaBox).activeSelf());
    EXPECT_TRUE(PartOf(passenger, FigurePart::Thanks).activeSelf());
    EXPECT_TRUE(passenger.GetComponent<Animator>()->GetBool("receive"));
    Audio* thanks = SoundManager::GetMusicAudio(handler.Driver_Thankining);
    ASSERT_NE(thanks, nullptr);
    EXPECT_TRUE(thanks->playing);
    EXPECT_EQ(Pref(PrefKeys::TotalXP, 0), 0);  // nothing is paid before the passenger is in

    // Five seconds later the passenger is on board and the drive goes on.
    EXPECT_NEAR(SecondsUntil([&] { return !passenger.activeSelf(); }), 5.0, kOneFrame);
    EXPECT_TRUE(ModelPart("doorClosedLeft"));
    EXPECT_FALSE(ModelPart("doorOpenLeft"));
    EXPECT_FALSE(ModelPart("doorOpenRight"));
    EXPECT_TRUE(Active("Canvas/BikeControlBtns"));
    EXPECT_TRUE(Active("Canvas/citymap"));
    EXPECT_FLOAT_EQ(TaxiBody().drag(), 0.05f);
    int coins = Pref(PrefKeys::TotalCoins, 0);
    EXPECT_GE(coins, 50);
    EXPECT_LE(coins, 99);
    EXPECT_EQ(Pref(PrefKeys::TotalXP, 0), 100);
    EXPECT_EQ(ObjectiveText().rfind("Now Go to", 0), 0u) << ObjectiveText();
    EXPECT_EQ(Fill(), 0.0f);

    // Its destination stands at one of the named places, labelled with that place on the map;
    // the next passenger already waits.
    SceneNode* destination = engine.Find("Destination");
    ASSERT_NE(destination, nullptr);
    ASSERT_NE(engine.Find("Customer"), nullptr);
    std::string label = destination->GetComponent<MapMarker>()->label;
    int place = -1;
    for (int k = 1; k <= 6; ++k) {
        if (Node("sites/dropoff." + std::to_string(k)).position() == destination->position()) place = k;
    }
    ASSERT_GE(place, 1) << "the destination stands at no drop-off site";
    EXPECT_EQ("place." + label, Node("map/places").child(static_cast<std::size_t>(place - 1)).name()) << place;
    // and it is the place the message sends the player to.
    EXPECT_NE(ObjectiveText().find("Deliver a Pizza to " + label + "."), std::string::npos) << ObjectiveText();

    game().OK_ButtonPressed();
    ParkOn(PartOf(*destination, FigurePart::Zone));
    Steps(101);
    EXPECT_TRUE(TaxiBody().isKinematic());
    EXPECT_TRUE(Active("Canvas/blackoutImg"));
    EXPECT_FALSE(Active("Canvas/BikeControlBtns"));
    // The rear door opens two seconds after parking, and the passenger's seat empties.
    EXPECT_NEAR(SecondsUntil([&] { return ModelPart("rearDoorOpen"); }), 2.0, kOneFrame);
    EXPECT_FALSE(ModelPart("rearDoorClosed"));
    EXPECT_FALSE(ModelPart("passengerSeat"));
    EXPECT_TRUE(PartOf(*destination, FigurePart::Thanks).activeSelf());
    EXPECT_EQ(Pref(PrefKeys::TotalXP, 0), 100);
    EXPECT_NEAR(SecondsUntil([&] { return !TaxiBody().isKinematic(); }), 5.0, kOneFrame);
    EXPECT_TRUE(ModelPart("rearDoorClosed"));
    EXPECT_TRUE(ModelPart("passengerSeat"));
    EXPECT_FALSE(ModelPart("rearDoorOpen"));
    EXPECT_TRUE(Active("Canvas/BikeControlBtns"));
    EXPECT_TRUE(Active("Canvas/citymap"));
    EXPECT_EQ(engine.Find("Destination"), nullptr);
    EXPECT_GE(Pref(PrefKeys::TotalCoins, 0), coins + 50);
    EXPECT_LE(Pref(PrefKeys::TotalCoins, 0), coins + 99);
    EXPECT_EQ(Pref(PrefKeys::TotalXP, 0), 200);
    // A second later the passenger's thanks show.
    EXPECT_FALSE(Active("Canvas/objectiveScreen"));
    EXPECT_NEAR(SecondsUntil([&] { return Active("Canvas/objectiveScreen"); }), 1.0, kOneFrame);
    EXPECT_TRUE(Thanked()) << ObjectiveText();
}

// The taxi drives with its normal drag from its first frame, the drag a boarding restores, and
// reaches the top speed its table gives both before and after its first passenger.
TEST_F(PassengerTest, TopSpeedIsTheTablesBeforeAndAfterTheFirstPassenger) {
    Play(1);
    SceneNode& openGround = engine.activeScene()->root().AddChild("openGround");
    openGround.SetPositionAndRotation({0, 0, 2000}, Quat::Euler({0, 90, 0}));  // far outside the town
    VehicleController& controller = *Taxi().GetComponent<VehicleController>();
    auto topSpeed = [&] {
        EXPECT_EQ(TeleportPlayer(openGround), "");
        engine.input().SetKey("Up", true);
        StepSeconds(25);
        engine.input().SetKey("Up", false);
        return controller.speed();
    };
    EXPECT_FLOAT_EQ(TaxiBody().drag(), 0.05f);
    float before = topSpeed();
    SceneNode& passenger = Node("Customer");
    ParkOn(PartOf(passenger, FigurePart::Zone));
    Steps(101);
    SecondsUntil([&] { return !passenger.activeSelf(); });
    // The order's card covers the controls, and the keys with them, until it is read.
    SecondsUntil([&] { return Active("Canvas/objectiveScreen"); });
    game().OK_ButtonPressed();
    EXPECT_FLOAT_EQ(TaxiBody().drag(), 0.05f);
    float after = topSpeed();
    EXPECT_NEAR(before, controller.tuning.topSpeed, 0.05f);
    EXPECT_NEAR(after, before, 0.01f);
}

TEST_F(PassengerTest, CareerPickUpHoldsTheCountdownAndTheDropOffPaysTwoHundredXp) {
    Play(3);
    TimerScript& timer = Timer();
    EXPECT_FALSE(timer.stop);
    SceneNode& passenger = Node("Customer");
    ParkOn(PartOf(passenger, FigurePart::Zone));
    Steps(101);
    EXPECT_TRUE(timer.stop);  // the sequence does not count against the player
    float left = timer.timeVal;
    EXPECT_NEAR(SecondsUntil([&] { return !passenger.activeSelf(); }), 7.0, kOneFrame);
    EXPECT_EQ(timer.timeVal, left);
    EXPECT_FLOAT_EQ(TaxiBody().drag(), 0.05f);  // free to drive on
    EXPECT_EQ(Pref(PrefKeys::TotalCoins, 0), 0);  // a career pick-up pays nothing
    EXPECT_EQ(Pref(PrefKeys::TotalXP, 0), 0);

    SceneNode* destination = engine.Find("Destination");
    ASSERT_NE(destination, nullptr);
    ParkOn(PartOf(*destination, FigurePart::Zone));
    Steps(101);
    EXPECT_NEAR(SecondsUntil([&] { return !TaxiBody().isKinematic(); }), 7.0, kOneFrame);
    EXPECT_EQ(Pref(PrefKeys::TotalXP, 0), 200);
    int coins = Pref(PrefKeys::TotalCoins, 0);
    EXPECT_GE(coins, 50);
    EXPECT_LE(coins, 99);
    // The next passenger waits, against a fresh countdown of whole seconds.
    EXPECT_NE(engine.Find("Customer"), nullptr);
    EXPECT_FALSE(timer.stop);
    EXPECT_GE(timer.timeVal, 45.0f);
    EXPECT_LT(timer.timeVal, 120.0f);
    EXPECT_EQ(timer.timeVal, std::floor(timer.timeVal));
}

TEST_F(PassengerTest, LeavingAZoneBeforeItFillsEmptiesTheIndicator) {
    Play(1);
    SceneNode& zone = PartOf(Node("Customer"), FigurePart::Zone);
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

// A passenger's point and look are drawn in that order; a point equal to the previous
// passenger's is drawn once more, and that second draw stands even when it repeats.
TEST_F(PassengerTest, PassengerPointIsDrawnAgainOnceWhenItRepeatsThePreviousOne) {
    Play(1);
    const int points = static_cast<int>(Node("SpawnHandler").childCount());
    const int looks = static_cast<int>(Spawner().characters.size());
    ASSERT_EQ(looks, 6);
    struct Draws {
        int point, look, again;
    };
    auto replay = [&](std::uint64_t seed) {
        Random replica(seed);
        Draws d;
        d.point = replica.Range(0, points);
        d.look = replica.Range(0, looks);
        d.again = replica.Range(0, points);
        return d;
    };
    auto seedWhere = [&](const std::function<bool(const Draws&)>& wanted) {
        std::uint64_t seed = 1;
        while (!wanted(replay(seed))) ++seed;
        return seed;
    };
    const std::uint64_t apart = seedWhere([](const Draws& d) { return d.point != d.again; });
    const std::uint64_t twice = seedWhere([](const Draws& d) { return d.point == d.again; });
    const Draws a = replay(apart), t = replay(twice);
    struct Case {
        const char* what;
        std::uint64_t seed;
        int previous;
        int point;
        int look;
    };
    const Case cases[] = {
        {"a new point stands", apart, (a.point + 1) % points, a.point, a.look},
        {"the previous point is drawn again", apart, a.point, a.again, a.look},
        {"the second draw stands though it repeats", twice, t.point, t.point, t.look},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.DestroyImmediate(Node("Customer"));
        GameConstants::currentSpawnPoint = c.previous;
        engine.random() = Random(c.seed);
        Spawner().SpawnCharacter();
        EXPECT_EQ(GameConstants::currentSpawnPoint, c.point);
        SceneNode& point = Node("SpawnHandler").child(static_cast<std::size_t>(c.point));
        EXPECT_TRUE(point.activeSelf());
        EXPECT_EQ(Node("Customer").position(), point.position());
        EXPECT_EQ(LookOf(Node("Customer")), kLooks[c.look]);
    }
}

// The order alert counts template 2 as female, the next-delivery message as male.
TEST_F(PassengerTest, MessagesTakeTheirNamesFromTheTemplatesTableAndReadExactly) {
    Play(1);
    const int points = static_cast<int>(Node("SpawnHandler").childCount());
    GameConstants::currentSpawnPoint = -1;  // no re-draw
    // A seed whose passenger is template 2, replaying the handler's draws: point, look.
    std::uint64_t seed = 1;
    while (true) {
        Random replica(seed);
        replica.Range(0, points);
        if (replica.Range(0, 6) == 2) break;
        ++seed;
    }
    engine.DestroyImmediate(Node("Customer"));
    engine.random() = Random(seed);
    Spawner().SpawnCharacter();
    ASSERT_EQ(LookOf(Node("Customer")), "teen");
    Random replica(seed);
    replica.Range(0, points);
    replica.Range(0, 6);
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
    EXPECT_TRUE(Timer().stop);  // no countdown in free roam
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

// A passenger's countdown is 45 to 119 whole seconds, a message's 45 to 80: every value of
// each range comes up, and none outside it.
TEST_F(PassengerTest, CareerCountdownsTakeEveryWholeSecondOfTheirRanges) {
    Play(3);
    TimerScript& timer = Timer();
    std::set<float> passenger, message;
    for (int k = 0; k < 600; ++k) {
        engine.DestroyImmediate(Node("Customer"));
        Spawner().SpawnCharacter();
        passenger.insert(timer.timeVal);
    }
    for (int k = 0; k < 400; ++k) {
        Spawner().SpawnCube();
        message.insert(timer.timeVal);
    }
    struct Range {
        const char* what;
        const std::set<float>& seen;
        int first, last;
    };
    for (const Range& r : {Range{"passenger", passenger, 45, 119}, Range{"message", message, 45, 80}}) {
        SCOPED_TRACE(r.what);
        std::set<float> whole;
        for (int s = r.first; s <= r.last; ++s) whole.insert(static_cast<float>(s));
        EXPECT_EQ(r.seen, whole);
    }
}

TEST_F(PassengerTest, TwoStopMissionGoesStopByStopAndCompletesOnTheLast) {
    engine.prefs().SetInt(PrefKeys::SelectedMission, 2);
    Play(4);
    SceneNode& mission = Node("missions/mission.2");
    EXPECT_TRUE(mission.activeSelf());
    EXPECT_EQ(Taxi().position(), PartOf(mission, MissionPart::Start).position());  // at the mission's start
    EXPECT_EQ(Spawner().missionCustomers, 2);
    EXPECT_EQ(Timer().timeVal, 120.0f - 0.02f);
    game().OkGotIt();
    ASSERT_NE(mission.Find("stop.1"), nullptr);
    ASSERT_NE(mission.Find("stop.2"), nullptr);
    EXPECT_TRUE(mission.Find("stop.1")->activeSelf());
    EXPECT_FALSE(mission.Find("stop.2")->activeSelf());
    ParkOn(PartOf(*mission.Find("stop.1"), FigurePart::Zone));
    Steps(101);
    StepSeconds(7.1);
    EXPECT_EQ(Spawner().missionCustomers, 1);
    EXPECT_FALSE(Timer().stop);  // resumed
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

TEST_F(PassengerTest, EachTestOpensItsOwnCourseStartsTheTaxiThereAndStatesItsObjective) {
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        engine.prefs().SetInt(PrefKeys::SelectedDrivingTest, level);
        Play(2);
        for (int t = 1; t <= 3; ++t) EXPECT_EQ(Node("drivingTests/test." + std::to_string(t)).activeSelf(), t == level) << t;
        SceneNode& course = Node("drivingTests/test." + std::to_string(level));
        EXPECT_EQ(Taxi().position(), PartOf(course, CoursePart::Start).position());
        EXPECT_TRUE(Active("Canvas/objectiveScreen"));
        EXPECT_EQ(ObjectiveText(), GameConstants::drivingtestObjective[static_cast<std::size_t>(level - 1)]);
    }
}

TEST_F(PassengerTest, TestGoalCompletesAtOnceAndAConeFailsTheLevelOnce) {
    Play(2);
    SceneNode& course = Node("drivingTests/test.1");
    ParkOn(*course.Find("goal"));
    Steps(101);
    EXPECT_EQ(Pref(PrefKeys::TotalXP, 0), 500);
    EXPECT_EQ(Pref(PrefKeys::TotalCoins, 0), 250);
    EXPECT_TRUE(Active("Canvas/blackoutImg"));
    StepSeconds(8);
    EXPECT_TRUE(TaxiBody().isKinematic());  // no sequence runs to release it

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

}  // namespace
