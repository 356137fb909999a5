#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/Engine.h"
#include "platform/WaypointMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace {

// Two loops that cross at one junction at the origin: route 0 runs east through it, route 1
// north. On each, the junction's square spans the distances 194 to 206. Obstacles (a player's
// car, as movers see it) stand or drive where a test puts them.
class TrafficJunctionTest : public ::testing::Test {
protected:
    static constexpr float kHalf = 6;             // the junction's half size, metres
    static constexpr float kBegin = 200 - kHalf;  // where either route enters the square
    static constexpr float kEnd = 200 + kHalf;
    static constexpr float kStopLine = 1.5f;      // metres before the crossing a car waits
    static constexpr double kStep = 0.02;         // one physics step a frame
    static constexpr float kStandingGap = 2.5f;   // metres a car stands short of what is ahead
    static constexpr Vec3 kCarHalf{1.0f, 0, 2.2f};  // an obstacle's footprint: a car's

    TrafficJunctionTest() : engine([] {
        EngineOptions o;
        o.echoLog = false;
        return o;
    }()) {
        engine.scenes().Register("junction", [this](Scene& s) {
            system = &s.root().AddChild("waypointSystem").AddComponent<WaypointSystem>();
            system->junctions = {{Vec3{0, 0, 0}, kHalf}};
            WaypointRoute east, north;
            east.points = {{-200, 0, 0}, {200, 0, 0}, {200, 0, 100}, {-200, 0, 100}};
            north.points = {{0, 0, -200}, {0, 0, 200}, {-100, 0, 200}, {-100, 0, -200}};
            for (WaypointRoute* r : {&east, &north}) {
                r->Finish(system->junctions);
                system->routes.push_back(*r);
            }
        });
        engine.LoadScene("junction");
    }

    WaypointMover& AddCar(const std::string& name, int route, float distance) {
        SceneNode& node = engine.activeScene()->root().AddChild(name);
        WaypointMover& mover = node.AddComponent<WaypointMover>();
        mover.system = system;
        mover.route = route;
        mover.distance = distance;
        // Re-enabled so that the mover takes its place on the route with its fields set.
        node.SetActive(false);
        node.SetActive(true);
        return mover;
    }
    // A car-sized obstacle on a dynamic body, standing at `at` heading `degrees` (0 north, 90
    // east) until a test gives it a velocity.
    SceneNode& AddObstacle(const std::string& name, Vec3 at, float degrees) {
        SceneNode& node = engine.activeScene()->root().AddChild(name);
        node.SetPositionAndRotation(at, Quat::Euler({0, degrees, 0}));
        node.AddComponent<Rigidbody>();
        Collider::AddBox(node, kCarHalf * 2);
        system->AddObstacle(node, kCarHalf);
        return node;
    }
    static bool Inside(const WaypointMover& m) { return Inside(m.node().position()); }
    static bool Inside(Vec3 p) { return std::abs(p.x) < kHalf && std::abs(p.z) < kHalf; }
    // Metres from a car's front to the nearest edge of an obstacle ahead of it on route 0.
    static float FrontToEdgeEastward(const WaypointMover& m, const SceneNode& obstacle, float halfAlong) {
        return obstacle.position().x - halfAlong - (m.node().position().x + m.length / 2);
    }
    // Where a car waits for the junction: short of where its route's crossing begins.
    float Line(const WaypointMover& m) const {
        return system->routes[static_cast<std::size_t>(m.route)].crossings[0].begin - kStopLine;
    }
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(std::lround(s / kStep)); ++i) engine.Frame(kStep);
    }
    // Runs physics steps until `done` holds, checking `always` on each; the game time taken.
    double SecondsUntil(const std::function<bool()>& done, double limit, const std::function<void()>& always = [] {}) {
        double start = engine.time().time();
        while (!done() && engine.time().time() - start <= limit) {
            engine.Frame(kStep);
            always();
        }
        return engine.time().time() - start;
    }

    Engine engine;
    WaypointSystem* system = nullptr;
};

TEST_F(TrafficJunctionTest, RoutesKnowWhereTheyCrossTheJunction) {
    for (const WaypointRoute& r : system->routes) {
        ASSERT_EQ(r.crossings.size(), 1u);
        EXPECT_NEAR(r.crossings[0].begin, kBegin, 0.5f);
        EXPECT_NEAR(r.crossings[0].end, kEnd, 0.5f);
        EXPECT_EQ(r.crossings[0].junction, 0);
    }
}

// Two cars reach the junction together: one crosses while the other waits at the line, and the
// junction is the waiting car's as soon as the first has left it.
TEST_F(TrafficJunctionTest, OneCarAtATimeCrossesAndLeavingFreesTheJunction) {
    WaypointMover& east = AddCar("east", 0, kBegin - 10);
    WaypointMover& north = AddCar("north", 1, kBegin - 10);
    WaypointMover* first = nullptr;
    WaypointMover* second = nullptr;
    bool together = false, pastTheLine = false;
    auto watch = [&] {
        together = together || (Inside(east) && Inside(north));
        if (first && Inside(*first)) pastTheLine = pastTheLine || second->distance > Line(*second) + 0.01f;
    };
    SecondsUntil([&] { return Inside(east) || Inside(north); }, 10, watch);
    first = Inside(east) ? &east : &north;
    second = first == &east ? &north : &east;
    SecondsUntil([&] { return first->distance >= kEnd; }, 10, watch);
    EXPECT_FALSE(pastTheLine) << "the second car went past the line while the first was in the junction";
    EXPECT_NEAR(second->distance, Line(*second), 0.3f);
    double entered = SecondsUntil([&] { return Inside(*second); }, 15, watch);
    EXPECT_LT(entered, 1.5);  // from a standstill at the line
    EXPECT_FALSE(together) << "both cars were in the junction at once";
}

// A car waits at the line while a car stands just beyond the junction, so that it never stands
// in the junction itself; crossing traffic goes through meanwhile. Once the standing car has
// driven off (7.5 m clear after about 2 s), the waiting car goes, long before it would give up.
TEST_F(TrafficJunctionTest, CarWaitsForRoomBeyondTheJunctionAndLeavesItFree) {
    WaypointMover& standing = AddCar("standing", 0, kEnd + 4.5f);
    standing.Pause(0);
    WaypointMover& follower = AddCar("follower", 0, kBegin - 10);
    WaypointMover& crossing = AddCar("crossing", 1, kBegin - 10);
    bool entered = false, crossed = false;
    SecondsUntil([] { return false; }, 4, [&] {
        entered = entered || Inside(follower);
        crossed = crossed || crossing.distance > kEnd;
    });
    EXPECT_FALSE(entered) << "the follower went into a junction it could not leave";
    EXPECT_TRUE(crossed);
    EXPECT_NEAR(follower.distance, Line(follower), 0.3f);
    standing.Resume();
    double went = SecondsUntil([&] { return Inside(follower); }, 10);
    EXPECT_GT(went, 2.0);  // not before there is room
    EXPECT_LT(went, 3.5);
}

// A junction held by a car that cannot move (one the player holds) is taken anyway after eight
// seconds of waiting, not before; a holder that is switched off frees it at once.
TEST_F(TrafficJunctionTest, WaitingCarGoesAnywayAfterEightSeconds) {
    WaypointMover& holder = AddCar("holder", 1, kBegin - 10);
    SecondsUntil([&] { return holder.distance > 200; }, 10);
    holder.Pause(0);
    double since = engine.time().time();
    WaypointMover& waiter = AddCar("waiter", 0, kBegin - 10);
    SecondsUntil([&] { return waiter.speed() == 0 && waiter.distance > kBegin - 5; }, 8);
    SecondsUntil([&] { return waiter.speed() > 0; }, 12);
    EXPECT_NEAR(engine.time().time() - since, 8.0, 0.1);
    EXPECT_LT(SecondsUntil([&] { return Inside(waiter); }, 3), 1.5);

    WaypointMover& next = AddCar("next", 0, kBegin - 10);
    Seconds(5);
    EXPECT_EQ(next.speed(), 0.0f);  // the paused holder still has it
    EXPECT_NEAR(next.distance, Line(next), 0.3f);
    holder.node().SetActive(false);
    EXPECT_LT(SecondsUntil([&] { return Inside(next); }, 10), 1.5);
}

// A car keeps its distance from an obstacle on its way as from a car ahead, measured to the
// obstacle's nearest edge however it stands; one beside its way (the next lane, the oncoming
// lane) or switched off it passes at full speed.
TEST_F(TrafficJunctionTest, CarStopsShortOfAnObstacleOnItsWayAndPassesOneBesideIt) {
    struct Case {
        const char* what;
        Vec3 at;
        float degrees;
        float halfAlong;  // of the obstacle, along route 0
        bool stops;
        bool switchedOff = false;
    };
    const Case cases[] = {
        {"standing in the lane", {-120, 0, 0}, 90, kCarHalf.z, true},
        {"standing across the lane", {-120, 0, 0}, 0, kCarHalf.x, true},
        {"its centre beside the lane, its side in it", {-120, 0, -2.0f}, 90, kCarHalf.z, true},
        {"in the next lane the same way", {-120, 0, -3.12f}, 90, kCarHalf.z, false},
        {"in the oncoming lane", {-120, 0, 4.32f}, -90, kCarHalf.z, false},
        {"switched off in the lane", {-120, 0, 0}, 90, kCarHalf.z, false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneNode& obstacle = AddObstacle("obstacle." + std::to_string(n), c.at, c.degrees);
        if (c.switchedOff) obstacle.SetActive(false);
        WaypointMover& car = AddCar("car." + std::to_string(n++), 0, 20);  // at x = -180, heading east
        float nearest = 1e9f;
        SecondsUntil([&] { return car.node().position().x > -100; }, 20,
                     [&] { nearest = std::min(nearest, FrontToEdgeEastward(car, obstacle, c.halfAlong)); });
        if (c.stops) {
            EXPECT_EQ(car.speed(), 0.0f);
            EXPECT_NEAR(FrontToEdgeEastward(car, obstacle, c.halfAlong), kStandingGap, 0.4f);
            EXPECT_GT(nearest, kStandingGap - 0.4f);  // it never came closer
            obstacle.SetActive(false);  // the way clears: it drives on
            EXPECT_LT(SecondsUntil([&] { return car.speed() > 1; }, 5), 0.5);
        } else {
            EXPECT_GT(car.node().position().x, -100) << "it stopped for something beside its way";
            EXPECT_NEAR(car.speed(), car.maxSpeed, 1e-3f);
        }
        engine.DestroyImmediate(car.node());
        engine.DestroyImmediate(obstacle);
    }
}

// Behind an obstacle that drives on ahead of it the car keeps the gap it keeps behind a car
// driving as fast: the same headway.
TEST_F(TrafficJunctionTest, CarFollowsADrivingObstacleAsItFollowsACar) {
    WaypointMover& leader = AddCar("leader", 1, 40);  // on route 1, far from route 0
    leader.maxSpeed = 5;
    WaypointMover& behindLeader = AddCar("behindLeader", 1, 10);
    SceneNode& obstacle = AddObstacle("obstacle", {-160, 0, 0}, 90);
    WaypointMover& behindObstacle = AddCar("behindObstacle", 0, 10);
    auto drive = [&] { obstacle.SetPosition(obstacle.position() + Vec3{5 * static_cast<float>(kStep), 0, 0}); };
    SecondsUntil([] { return false; }, 20, drive);
    float carGap = leader.distance - behindLeader.distance - leader.length;  // front to rear
    float obstacleGap = FrontToEdgeEastward(behindObstacle, obstacle, kCarHalf.z);
    EXPECT_NEAR(behindObstacle.speed(), 5.0f, 0.1f);
    EXPECT_NEAR(behindLeader.speed(), 5.0f, 0.1f);
    EXPECT_NEAR(obstacleGap, carGap, 0.5f);
    EXPECT_GT(obstacleGap, kStandingGap + 3);  // a gap that grows with the speed
}

// An obstacle standing beyond the junction on the car's way keeps it at the line however long
// it stands, crossing traffic meanwhile going through; the car goes once the way is clear.
TEST_F(TrafficJunctionTest, CarWaitsAtTheLineWhileAnObstacleStandsBeyondTheJunction) {
    SceneNode& obstacle = AddObstacle("obstacle", {kEnd - 200 + 5.0f, 0, 0}, 90);
    WaypointMover& car = AddCar("car", 0, kBegin - 10);
    WaypointMover& crossing = AddCar("crossing", 1, kBegin - 10);
    bool entered = false, crossed = false;
    SecondsUntil([] { return false; }, 20, [&] {
        entered = entered || Inside(car);
        crossed = crossed || crossing.distance > kEnd;
    });
    EXPECT_FALSE(entered) << "the car went into a junction it could not leave";
    EXPECT_TRUE(crossed);
    EXPECT_NEAR(car.distance, Line(car), 0.3f);
    obstacle.SetActive(false);
    EXPECT_LT(SecondsUntil([&] { return Inside(car); }, 5), 2.0);
}

// Giving up on a junction held by a car that cannot move counts only the time spent waiting
// for that car: after an obstacle beyond the junction has gone, the waiting car gives the
// holder its full eight seconds again.
TEST_F(TrafficJunctionTest, TimeWaitedForAnObstacleDoesNotCountTowardGivingUp) {
    WaypointMover& holder = AddCar("holder", 1, kBegin - 10);
    SecondsUntil([&] { return holder.distance > 200; }, 10);
    holder.Pause(0);
    SceneNode& obstacle = AddObstacle("obstacle", {kEnd - 200 + 5.0f, 0, 0}, 90);
    WaypointMover& waiter = AddCar("waiter", 0, kBegin - 10);
    Seconds(12);
    EXPECT_EQ(waiter.speed(), 0.0f);
    obstacle.SetActive(false);
    double gone = engine.time().time();
    SecondsUntil([&] { return waiter.speed() > 0; }, 12);
    EXPECT_NEAR(engine.time().time() - gone, 8.0, 0.1);
}

// An obstacle driving across the junction: a car coming to it waits at the line while it passes
// and goes after it, never in the junction with it.
TEST_F(TrafficJunctionTest, CarGivesWayToAnObstacleDrivingAcrossTheJunction) {
    SceneNode& obstacle = AddObstacle("obstacle", {0, 0, -40}, 0);
    obstacle.GetComponent<Rigidbody>()->SetVelocity({0, 0, 8});  // north along route 1's line
    WaypointMover& car = AddCar("car", 0, kBegin - 30);
    bool together = false;
    double entered = SecondsUntil([&] { return Inside(car); }, 15,
                                  [&] { together = together || (Inside(car) && Inside(obstacle.position())); });
    EXPECT_FALSE(together) << "the car drove into the junction with the obstacle in it";
    EXPECT_GT(obstacle.position().z, kHalf) << "the car went before the obstacle had crossed";
    EXPECT_LT(entered, 9.0);
}

}  // namespace
