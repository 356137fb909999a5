#include <functional>
#include <limits>

#include "CityPlayFixture.h"
#include "game/PrefKeys.h"
#include "platform/VehicleController.h"
#include "platform/WaypointMover.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/GameHooks.h"
#include "world/FigureModel.h"
#include "world/ZoneModel.h"

namespace {

// The player's taxi among the city's traffic in the real game-play scene, one physics step a
// frame: traffic keeps its distance from the taxi, and a touch is fined only when the taxi
// drove into the car.
class TrafficContactTest : public CityPlayTest {
protected:
    static constexpr float kStandingGap = 2.5f;  // metres traffic stands short of what is ahead
    static constexpr float kTaxiHalfLength = 2.2f;

    GamePlayScript& Play(int mode, int xp) {
        engine.prefs().SetInt(PrefKeys::TotalXP, xp);
        return CityPlayTest::Play(mode, true);
    }
    int Xp() { return Pref(PrefKeys::TotalXP, 0); }
    WaypointMover& Car(std::size_t i) { return *engine.FindAllWithTag("Traffic").at(i)->GetComponent<WaypointMover>(); }

    // The one traffic car left in the streets: one whose route runs through the taxi's place the
    // way the taxi heads, put `metres` behind it along that route. The others are switched off.
    WaypointMover& OnlyCarBehindTheTaxi(float metres) {
        Vec3 at = Taxi().position(), heading = Taxi().forward();
        WaypointMover* found = nullptr;
        float foundAt = 0;
        for (SceneNode* car : engine.FindAllWithTag("Traffic")) {
            WaypointMover& m = *car->GetComponent<WaypointMover>();
            const WaypointRoute& route = m.system->routes[static_cast<std::size_t>(m.route)];
            for (float d = 0; !found && d < route.length(); d += 0.25f) {
                Vec3 p = route.PointAt(d), dir = route.DirectionAt(d);
                if (std::hypot(p.x - at.x, p.z - at.z) < 0.3f && dir.x * heading.x + dir.z * heading.z > 0.95f) {
                    found = &m;
                    foundAt = d;
                }
            }
            if (found != &m) car->SetActive(false);
        }
        if (!found) throw std::runtime_error("no route runs through the taxi's place");
        found->distance = foundAt - metres;
        found->node().SetActive(false);  // re-placed on its route
        found->node().SetActive(true);
        return *found;
    }
    // Metres from the car's front to the taxi's rear, the car behind the taxi in its lane.
    float GapToTaxi(const WaypointMover& car) {
        return Vec3::Distance(car.node().position(), Taxi().position()) - car.length / 2 - kTaxiHalfLength;
    }
    // Puts the taxi in the car's lane and heading, `ahead` metres from the car's centre to the
    // taxi's (negative: behind it), driving at `speed` m/s (negative: reversing).
    void PlaceTaxiBy(const WaypointMover& car, float ahead, float speed) {
        Vec3 heading = car.heading();
        Taxi().SetPositionAndRotation(car.node().position() + heading * ahead, car.node().rotation());
        TaxiBody().SetVelocity(heading * speed);
        TaxiBody().SetAngularVelocity(0);
    }
    // The taxi drives into the car from behind and the car is held; the game time of the touch.
    double DriveInto(WaypointMover& car) {
        PlaceTaxiBy(car, -5.9f, car.speed() + 8);
        EXPECT_LT(SecondsUntil([&] { return car.paused(); }, 1), 0.5);
        return engine.time().time();
    }
    // Out of the way of traffic until the hold that began at `touched` ends: still held one
    // step before 15 s, let go by 15 s.
    void ExpectLetGoFifteenSecondsAfter(WaypointMover& car, double touched) {
        TeleportPlayer(Node("sites/test.1"));
        SecondsUntil([&] { return engine.time().time() - touched >= 15 - kFrame - 1e-6; }, 16);
        EXPECT_TRUE(car.paused()) << "let go before 15 s";
        Steps(1);
        EXPECT_FALSE(car.paused()) << "still held after 15 s";
        EXPECT_TRUE(car.enabled());
    }
};

// A car comes up behind the taxi standing in its lane, parked at a pick-up (held by drag),
// parked at a drop-off (kinematic, which kinematic traffic would drive through) and then
// released, or driving slowly ahead: it stops short of the taxi, or follows it, and never
// touches it; nothing is fined.
TEST_F(TrafficContactTest, TrafficKeepsItsDistanceFromTheTaxiAndNobodyIsFined) {
    enum class Where { Standing, AtPickUp, AtDropOff, Driving };
    struct Case {
        const char* what;
        Where taxi;
    };
    for (Case c : {Case{"standing in its lane", Where::Standing}, Case{"parked at a pick-up", Where::AtPickUp},
                   Case{"parked at a drop-off, then released", Where::AtDropOff}, Case{"driving slowly ahead", Where::Driving}}) {
        SCOPED_TRACE(c.what);
        Play(1, 1000);
        Node("traffic").SetActive(false);  // nothing in the way while the taxi gets there
        auto park = [&](SceneNode& zone) {
            ASSERT_EQ(TeleportPlayer(PartOf(zone, ZonePart::ParkingPose)), "");
            Steps(101);
        };
        if (c.taxi == Where::Standing || c.taxi == Where::Driving) {
            ASSERT_EQ(TeleportPlayer(Node("taxiSpawnPoints/taxiSpawnPoint.0")), "");
        } else {
            park(PartOf(Node("Customer"), FigurePart::Zone));
            ASSERT_FLOAT_EQ(TaxiBody().drag(), 1000);
            if (c.taxi == Where::AtDropOff) {
                SecondsUntil([&] { return TaxiBody().drag() < 1; }, 8);  // on board
                game().OK_ButtonPressed();
                park(PartOf(*engine.Find("Destination"), FigurePart::Zone));
                ASSERT_TRUE(TaxiBody().isKinematic());
            }
        }
        Node("traffic").SetActive(true);
        WaypointMover& car = OnlyCarBehindTheTaxi(40);
        VehicleController& controller = *Taxi().GetComponent<VehicleController>();
        int xp = Xp();
        bool touched = false, fined = false;
        float closest = std::numeric_limits<float>::max();
        SecondsUntil([] { return false; }, 12, [&] {
            if (c.taxi == Where::Driving) controller.autopilot = VehicleController::Commands{controller.speed() < 3 ? 0.5f : 0.0f, 0, false};
            touched = touched || car.paused() || !car.enabled();
            fined = fined || Xp() < xp;
            xp = Xp();
            closest = std::min(closest, GapToTaxi(car));
        });
        controller.autopilot.reset();
        EXPECT_FALSE(touched) << "the car was held or pressed against the taxi";
        EXPECT_FALSE(fined);
        EXPECT_FALSE(engine.log().Contains("Traffic: "));
        if (c.taxi == Where::Driving) {
            EXPECT_NEAR(car.speed(), controller.speed(), 0.3f);  // following, at the taxi's pace
            EXPECT_LT(GapToTaxi(car), 8.0f);
            EXPECT_GT(closest, kStandingGap + 1);
        } else {
            EXPECT_EQ(car.speed(), 0.0f);
            EXPECT_NEAR(GapToTaxi(car), kStandingGap, 0.5f);
            EXPECT_GT(closest, kStandingGap - 0.5f);
        }
    }
}

// Whose doing a touch is, from both bodies' speeds along the line between them: the taxi's
// when it moved toward the car at least as fast as the car toward it.
TEST_F(TrafficContactTest, OnlyTheTaxiDrivingIntoACarIsFined) {
    struct Case {
        const char* what;
        bool carStands;   // else it drives at its speed, over 7 m/s
        float ahead;      // metres from the car's centre to the taxi's, along the car's heading
        float taxiSpeed;  // m/s along the car's heading
        bool fined;
    };
    const Case cases[] = {
        {"the car drives into the standing taxi", false, 5.5f, 0, false},
        {"the car catches up with the slower taxi", false, 5.5f, 2, false},
        {"the taxi backs into the standing car", true, 5.5f, -4, true},
        {"the taxi drives into the car from behind", false, -5.9f, 14, true},
        // Around the crawl (0.5 m/s): coasting into a standing car is driving into it, creeping
        // against it is standing.
        {"the taxi coasts into the standing car at 1 m/s", true, -5.0f, 1, true},
        {"the taxi creeps against the standing car at 0.25 m/s", true, -5.0f, 0.25f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play(1, 1000);
        WaypointMover& car = Car(0);
        SecondsUntil([&] { return car.speed() > 7; }, 5);
        if (c.carStands) {
            car.maxSpeed = 0;
            SecondsUntil([&] { return car.speed() == 0; }, 3);
        }
        PlaceTaxiBy(car, c.ahead, c.taxiSpeed);
        EXPECT_LT(SecondsUntil([&] { return car.paused(); }, 1), 0.5);  // held either way
        EXPECT_EQ(Xp(), c.fined ? 950 : 1000);
        EXPECT_TRUE(engine.log().Contains(c.fined ? "Traffic: the taxi drove into " + car.node().name()
                                                  : "Traffic: " + car.node().name() + " drove into the taxi"));
    }
}

// The taxi drives into a car: it stands 15 s, to the step, and the first touch costs 50 XP when
// there are 50. Within the hold nothing else counts; after it a touch counts again, as the
// five-second guard on the penalty is long over.
TEST_F(TrafficContactTest, DrivingIntoACarHoldsItFifteenSecondsAndCostsFiftyXpWhenThereAreFifty) {
    struct Case {
        int xp;
        int afterOne;
        int afterTwo;
    };
    for (Case c : {Case{49, 49, 49}, Case{50, 0, 0}, Case{120, 70, 20}}) {
        SCOPED_TRACE(c.xp);
        Play(1, c.xp);
        WaypointMover& first = Car(0);
        WaypointMover& second = Car(5);
        double touched = DriveInto(first);
        EXPECT_FALSE(first.enabled());
        EXPECT_EQ(Xp(), c.afterOne);
        // A second car within the hold: nothing.
        PlaceTaxiBy(second, -5.9f, second.speed() + 8);
        Steps(25);
        EXPECT_FALSE(second.paused());
        EXPECT_EQ(Xp(), c.afterOne);
        ExpectLetGoFifteenSecondsAfter(first, touched);
        float at = first.distance;
        Steps(1);
        EXPECT_GT(first.distance, at);  // driving on
        PlaceTaxiBy(second, -5.9f, second.speed() + 8);
        EXPECT_LT(SecondsUntil([&] { return second.paused(); }, 1), 0.5);
        EXPECT_EQ(Xp(), c.afterTwo);
    }
}

// The hold counts game time: the player pauses 5 s after the touch and stands on the pause
// screen for 30 s of real time; the car is still held after it, and is let go 15 s of game time
// after the touch, neither sooner nor later.
TEST_F(TrafficContactTest, AHoldThatSpansAPauseLastsFifteenSecondsOfGameTime) {
    Play(1, 1000);
    WaypointMover& car = Car(0);
    double touched = DriveInto(car);
    SecondsUntil([&] { return engine.time().time() - touched >= 5; }, 6);
    Click("btn.Pause");
    ASSERT_EQ(engine.time().timeScale(), Time::kPaused);
    Steps(static_cast<int>(30 / kFrame));  // 30 s of real time, 0.3 ms of game time
    EXPECT_TRUE(car.paused()) << "the pause ran the hold's clock";
    EXPECT_FALSE(car.enabled());
    Click("btn.Resume");
    ASSERT_EQ(engine.time().timeScale(), 1);
    ExpectLetGoFifteenSecondsAfter(car, touched);
}

// A mission's phone call ends while a hold runs: the taxi is switched off and placed anew,
// which ends its routines. The hold lives on the car and still ends 15 s after the touch; then
// a touch holds again and is fined again.
TEST_F(TrafficContactTest, HoldEndsOnTimeThoughTheTaxiIsSwitchedOffDuringIt) {
    engine.prefs().SetInt(PrefKeys::SelectedMission, 1);
    Play(4, 1000);
    ASSERT_TRUE(Active("Canvas/ConversationPanelWindow"));  // the call: the player cannot drive
    WaypointMover& first = Car(0);
    WaypointMover& second = Car(5);
    double touched = DriveInto(first);
    EXPECT_EQ(Xp(), 950);
    SecondsUntil([&] { return engine.time().time() - touched >= 4; }, 5);
    game().OkGotIt();  // the call ends: the taxi is switched off and on at a start pose
    EXPECT_FALSE(Active("Canvas/ConversationPanelWindow"));
    ExpectLetGoFifteenSecondsAfter(first, touched);
    PlaceTaxiBy(second, -5.9f, second.speed() + 8);
    EXPECT_LT(SecondsUntil([&] { return second.paused(); }, 1), 0.5) << "no touch counts any more";
    EXPECT_EQ(Xp(), 900);
}

}  // namespace
