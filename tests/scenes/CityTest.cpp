#include <gtest/gtest.h>

#include "GamePlayFixture.h"
#include "platform/WaypointMover.h"
#include "scenes/CityPlan.h"

namespace {

TEST(CityPlanTest, MalformedFilesAreRefusedWithTheLineAndTheReason) {
    const std::string head = "grid 2 1\nblock 90\nroad 20\nmap\nBB\nend\ncustomer 0 0 north 0.5\ntaxi 0 0 east 0.5\n";
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"map\nBB\nend\n", "c.txt:1: 'grid' must come first"},
        {head + "customer 0 0 north\n", "c.txt:9: 'customer' wants 4 values, got 3"},
        {head + "taxi 5 0 east 0.5\n", "c.txt:9: block 5 0 is outside the 2 x 1 grid"},
        {head + "place \"Neo Street\" 0 0 up 0.5\n", "c.txt:9: a side is north, east, south or west, got 'up'"},
        {head + "route 0 0 1 0 middle 2\n", "c.txt:9: a lane is inner or outer, got 'middle'"},
        {head + "bridge 0 0\n", "c.txt:9: unknown statement 'bridge'"},
        {"grid 2 1\nmap\nBX\nend\n", "c.txt:3: map letters are B, P, L or O, got 'BX'"},
        {"grid 2 2\nmap\nBB\nend\n", "c.txt:4: the map has 1 rows, the grid 2"},
        {head + "landmark 0 0 \"Tower\"\n", "c.txt:9: landmark 'Tower' is not on an L block"},
        {head + "block -3\n", "c.txt:9: 'block' must be positive"},
    };
    for (const Case& c : cases) {
        try {
            ParseCity("c.txt", c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const CityError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(CityPlanTest, PosesStandOnTheKerbAndHeadWithTheTraffic) {
    CityPlan plan = ParseCity("c.txt", "grid 2 2\nblock 100\nroad 20\nmap\nBB\nBB\nend\ncustomer 0 0 north 0.5\ntaxi 0 0 north 0.5\n");
    CityPlan::Pose kerb = plan.Kerb(plan.customers[0]);
    EXPECT_NEAR(kerb.position.z, 100 - 10 - 1.5f, 1e-3f);  // inside the kerb of the street north of the block
    EXPECT_NEAR(kerb.rotation.EulerAngles().y, 0.0f, 1e-3f);  // facing the street (north)
    CityPlan::Pose lane = plan.Lane(plan.taxis[0]);
    EXPECT_NEAR(lane.position.z, 100 - plan.OuterLane(), 1e-3f);
    EXPECT_NEAR(lane.rotation.EulerAngles().y, 90.0f, 1e-3f);  // heading east, the block on its right
}

class CitySceneTest : public GamePlayTest {};

TEST_F(CitySceneTest, GamePlaySceneHoldsTheCityItsSpawnPointsAndRunningTraffic) {
    Start(1);
    EXPECT_GE(Node("SpawnHandler").childCount(), 10u);
    EXPECT_GE(Node("taxiSpawnPoints").childCount(), 4u);
    EXPECT_EQ(Node("map/places").childCount(), 6u);
    EXPECT_EQ(engine.FindAllWithTag("Traffic").size(), 30u);
    EXPECT_TRUE(Active("Taxi.1"));
    EXPECT_FALSE(Active("Taxi.2"));
    std::vector<float> before;
    for (SceneNode* car : engine.FindAllWithTag("Traffic")) before.push_back(car->GetComponent<WaypointMover>()->distance);
    Seconds(5);
    int moved = 0;
    auto cars = engine.FindAllWithTag("Traffic");
    for (std::size_t i = 0; i < cars.size(); ++i) moved += cars[i]->GetComponent<WaypointMover>()->distance != before[i];
    EXPECT_GE(moved, 25);  // nearly all of them drive (a few may wait their turn at a junction)
    EXPECT_FALSE(engine.log().Contains("City:"));
}

TEST_F(CitySceneTest, TaxiStartsInALaneAndDrivesDownTheStreet) {
    Start(1);
    SceneNode& taxi = Node("Taxi.1");
    Vec3 start = taxi.position();
    EXPECT_EQ(start, Node("taxiSpawnPoints/taxiSpawnPoint.0").position());
    engine.input().SetKey("Up", true);
    Seconds(3);
    engine.input().SetKey("Up", false);
    EXPECT_GT(Vec3::Distance(taxi.position(), start), 15.0f);  // nothing in its way
    EXPECT_NEAR(taxi.eulerAngles().y, Node("taxiSpawnPoints/taxiSpawnPoint.0").eulerAngles().y, 2.0f);
}

TEST_F(CitySceneTest, DrivingTestSwitchesTheTrafficOff) {
    Start(2);
    EXPECT_TRUE(engine.FindAllWithTag("Traffic").empty());
}

}  // namespace
