#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/Engine.h"
#include "platform/WaypointMover.h"

namespace {

// Two loops that cross at one junction at the origin: route 0 runs east through it, route 1
// north. On each, the junction's square spans the distances 194 to 206.
class TrafficJunctionTest : public ::testing::Test {
protected:
    static constexpr float kHalf = 6;             // the junction's half size, metres
    static constexpr float kBegin = 200 - kHalf;  // where either route enters the square
    static constexpr float kEnd = 200 + kHalf;
    static constexpr float kStopLine = 1.5f;      // metres before the crossing a car waits
    static constexpr double kStep = 0.02;         // one physics step a frame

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
    static bool Inside(const WaypointMover& m) {
        Vec3 p = m.node().position();
        return std::abs(p.x) < kHalf && std::abs(p.z) < kHalf;
    }
    // Where a car waits for the junction: short of where its route's crossing begins (the
    // route notes it in half-metre steps).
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

}  // namespace
