#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/WaypointMover.h"

namespace {

using Junctions = std::vector<std::pair<Vec3, float>>;
using Crossing = WaypointRoute::Crossing;

// A route notes where it runs through each junction's square (its edges outside) as distances
// along the loop, exactly where it enters and leaves: a car waits at the line before the
// crossing begins and frees the junction once it ends.
struct RouteCase {
    std::string name;
    std::vector<Vec3> points;
    Junctions junctions;
    std::vector<Crossing> expected;
};

// Test names say the case; its fields are in the source.
void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

class WaypointRouteCrossings : public ::testing::TestWithParam<RouteCase> {};

TEST_P(WaypointRouteCrossings, BeginAndEndWhereTheRouteEntersAndLeavesTheSquare) {
    const RouteCase& c = GetParam();
    WaypointRoute route;
    route.points = c.points;
    route.Finish(c.junctions);
    ASSERT_EQ(route.crossings.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        SCOPED_TRACE("crossing " + std::to_string(i));
        // Within a float's rounding of the route's length, not half a metre of stepping.
        EXPECT_NEAR(route.crossings[i].begin, c.expected[i].begin, 1e-3f);
        EXPECT_NEAR(route.crossings[i].end, c.expected[i].end, 1e-3f);
        EXPECT_EQ(route.crossings[i].junction, c.expected[i].junction);
    }
}

// A square loop, 400 m east and 100 m south from its first corner: 1,000 m round.
const std::vector<Vec3> kLoop = {{-200, 0, 0}, {200, 0, 0}, {200, 0, 100}, {-200, 0, 100}};

INSTANTIATE_TEST_SUITE_P(
    Routes, WaypointRouteCrossings,
    ::testing::Values(
        RouteCase{"StraightThrough", kLoop, {{{0, 0, 0}, 6}}, {{194, 206, 0}}},
        // Off the half-metre grid and far along the loop, where a float stepped by 0.5 m drifts.
        RouteCase{"FarAlongOffTheGrid", kLoop, {{{-37.3f, 0, 100}, 5.2f}}, {{732.1f, 742.5f, 0}}},
        // The loop's corner inside the square: one crossing over two stretches.
        RouteCase{"CornerInside", kLoop, {{{196, 0, 3}, 6}}, {{390, 409, 0}}},
        // The loop starts inside the square: one crossing over the start, listed last.
        RouteCase{"OverTheStart", kLoop, {{{-195, 0, 2}, 8}}, {{990, 13, 0}}},
        // Two junctions one after the other, the second listed in the order driven.
        RouteCase{"TwoInARow", kLoop, {{{100, 0, 0}, 5}, {{-100, 0, 0}, 5}}, {{95, 105, 1}, {295, 305, 0}}},
        // Along a square's edge is outside it.
        RouteCase{"AlongTheEdge", kLoop, {{{0, 0, 6}, 6}}, {}}),
    [](const ::testing::TestParamInfo<RouteCase>& info) { return info.param.name; });

}  // namespace
