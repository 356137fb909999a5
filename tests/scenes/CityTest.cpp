#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "GamePlayFixture.h"
#include "support/TempDir.h"
#include "platform/WaypointMover.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/CityPlan.h"
#include "scenes/GameHooks.h"

namespace {

// A city of columns x rows blocks of buildings with one customer and one taxi spot (lines 1 to
// rows + 5), then `more`.
std::string City(int columns, int rows, const std::string& more) {
    std::string text = "grid " + std::to_string(columns) + " " + std::to_string(rows) + "\nmap\n";
    for (int r = 0; r < rows; ++r) text += std::string(static_cast<std::size_t>(columns), 'B') + "\n";
    return text + "end\ncustomer 0 0 north 0.5\ntaxi 0 0 east 0.5\n" + more;
}

// `line` n times; a "%" in it becomes the count so far, for names that must differ.
std::string Lines(const std::string& line, int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) {
        std::string l = line;
        if (auto at = l.find('%'); at != std::string::npos) l.replace(at, 1, std::to_string(i));
        text += l + "\n";
    }
    return text;
}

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
        {head + "route 0 0 1 0 outer 2 up\n", "c.txt:9: a route turns left or right, got 'up'"},
        {head + "route 0 0 1 0 outer 2 Left\n", "c.txt:9: a route turns left or right, got 'Left'"},
        {head + "route 0 0 1 0 outer\n", "c.txt:9: 'route' wants 6 or 7 values, got 5"},
        {head + "route 0 0 1 0 outer 2 left now\n", "c.txt:9: 'route' wants 6 or 7 values, got 8"},
        {head + "bridge 0 0\n", "c.txt:9: unknown statement 'bridge'"},
        {"grid 2 1\nmap\nBX\nend\n", "c.txt:3: map letters are B, P, L or O, got 'BX'"},
        {"grid 2 2\nmap\nBB\nend\n", "c.txt:4: the map has 1 rows, the grid 2"},
        {head + "landmark 0 0 \"Tower\"\n", "c.txt:9: landmark 'Tower' is not on an L block"},
        {head + "block -3\n", "c.txt:9: 'block' must be positive"},
        // The grid and the map are declared once: a second grid would let blocks outside the map pass.
        {head + "grid 20 20\nlandmark 19 19 \"Tower\"\n", "c.txt:9: 'grid' is declared again (first on line 1)"},
        {head + "grid 20 20\ncustomer 19 19 north 0.5\n", "c.txt:9: 'grid' is declared again (first on line 1)"},
        {head + "map\nBB\nend\n", "c.txt:9: 'map' is declared again (first on line 4)"},
        {"grid 2 1\nmap\nBB\nBB\nend\n", "c.txt:4: the map has more rows than the grid's 1"},
        {head + "landmark 0 0 \"Tower\"\nlandmark 0 0 \"Spire\"\n", "c.txt:10: block 0 0 already has landmark 'Tower' (line 9)"},
        // Sizes: a huge block once hung the scene load, its routes too long to walk in half metres.
        {head + "block 1e30\n", "c.txt:9: 'block' must be at most 400 metres, got 1e30"},
        {head + "block 1000000\n", "c.txt:9: 'block' must be at most 400 metres, got 1000000"},
        {head + "block 400.1\n", "c.txt:9: 'block' must be at most 400 metres, got 400.1"},
        {head + "block nan\n", "c.txt:9: the block size must be a number, got 'nan'"},
        {head + "block inf\n", "c.txt:9: the block size must be a number, got 'inf'"},
        {head + "road -inf\n", "c.txt:9: the road width must be a number, got '-inf'"},
        {head + "block 1e39\n", "c.txt:9: the block size must be a number, got '1e39'"},
        {head + "customer 0 0 north nan\n", "c.txt:9: the place along the side must be a number, got 'nan'"},
        {head + "road 15.9\n", "c.txt:9: 'road' must be from 16 to 60 metres, got 15.9"},
        {head + "road 61\n", "c.txt:9: 'road' must be from 16 to 60 metres, got 61"},
        {head + "block 70\n", "c.txt:9: blocks 70 m apart on roads 20 m wide leave 50 m between the kerbs, at least 64 are needed"},
        {head + "road 30\nplace P 0 0 north 0.5\n", "c.txt:9: blocks 90 m apart on roads 30 m wide leave 60 m between the kerbs, at least 64 are needed"},
        {head + "landmark 0 0 \"" + std::string(61, 'x') + "\"\n", "c.txt:9: a name has at most 60 characters"},
        {head + "site \"\" 0 0 north 0.5\n", "c.txt:9: a name must not be empty"},
        // Counts, one over each limit (the limits themselves pass below).
        {City(2, 1, Lines("customer 0 0 north 0.5", 400)), "c.txt:406: a city has at most 400 'customer' statements"},
        {City(2, 1, Lines("taxi 0 0 north 0.5", 400)), "c.txt:406: a city has at most 400 'taxi' statements"},
        {City(2, 1, Lines("place P% 0 0 north 0.5", 401)), "c.txt:407: a city has at most 400 'place' statements"},
        {City(2, 1, Lines("site s.% 0 0 north 0.5", 401)), "c.txt:407: a city has at most 400 'site' statements"},
        {City(2, 1, Lines("route 0 0 0 0 outer 0", 101)), "c.txt:107: a city has at most 100 routes"},
        {head + "route 0 0 1 0 outer 21\n", "c.txt:9: a route has 0 to 20 cars"},
        {City(2, 1, Lines("route 0 0 0 0 outer 20", 11)), "c.txt:17: the routes carry more than 200 cars in all"},
        // 3 x 32 km round the whole town, then 2.4 km and 1.6 km: the last one passes 100 km.
        {City(20, 20, "block 400\n" + Lines("route 0 0 19 19 outer 1", 3) + "route 0 0 1 0 outer 1\nroute 0 0 0 0 outer 1\n" +
                          "route 0 0 0 0 outer 1\n"),
         "c.txt:32: the routes run more than 100 km in all"},
        // The drop-offs stand for the places by number.
        {head + "place P 0 0 north 0.5\nsite dropoff.2 0 0 south 0.5\n", "c.txt:10: site 'dropoff.2' must name a place from dropoff.1 to dropoff.1"},
        {head + "place P 0 0 north 0.5\nsite dropoff.x 0 0 south 0.5\n", "c.txt:10: site 'dropoff.x' must name a place from dropoff.1 to dropoff.1"},
        {head + "place P 0 0 north 0.5\nsite dropoff.99999999999 0 0 south 0.5\n",
         "c.txt:10: site 'dropoff.99999999999' must name a place from dropoff.1 to dropoff.1"},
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

TEST(CityPlanTest, FilesAtTheLimitsAreAccepted) {
    const std::string accepted[] = {
        City(2, 1, "block 400\nroad 60\n"),
        City(2, 1, "block 80\nroad 16\n"),  // 64 m between the kerbs
        City(2, 1, Lines("customer 0 0 north 0.5", 399) + Lines("taxi 0 0 north 0.5", 399) +
                       Lines("place P% 0 0 north 0.5", 400) + Lines("site dropoff.% 0 0 north 0.5", 400)),
        City(2, 1, Lines("route 0 0 0 0 outer 20", 10) + Lines("route 0 0 1 0 inner 0", 90)),
        City(2, 1, "route 0 0 1 0 outer 2 left\nroute 0 0 0 0 inner 1 right\nroute 1 0 1 0 outer 1\n"),
        City(20, 20, "block 400\n" + Lines("route 0 0 19 19 outer 1", 3) + "route 0 0 1 0 outer 1\nroute 0 0 0 0 outer 1\n"),
        "grid 2 1\nmap\nLB\nend\ncustomer 0 0 north 0.5\ntaxi 0 0 east 0.5\nlandmark 0 0 \"" + std::string(60, 'x') + "\"\n",
    };
    for (const std::string& text : accepted) {
        try {
            ParseCity("c.txt", text);
        } catch (const CityError& e) {
            ADD_FAILURE() << e.what();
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

// Every route of the town keeps to the right on each street it runs along, in its lane, inside
// the town; some loops turn right at their corners (clockwise) and some left.
TEST_F(CitySceneTest, RoutesKeepToTheRightAndTurnBothWays) {
    Start(1);
    CityPlan plan = LoadCity(std::string(PIZZACAB_ASSETS_DIR) + "/city/city.txt");
    const WaypointSystem& system = *Node("waypointSystem").GetComponent<WaypointSystem>();
    ASSERT_EQ(system.routes.size(), plan.routes.size());
    auto nearestLine = [](float v, float first, float spacing, int count) {
        float best = first;
        for (int k = 0; k <= count; ++k) {
            float line = first + spacing * static_cast<float>(k);
            if (std::abs(line - v) < std::abs(best - v)) best = line;
        }
        return best;
    };
    float edgeX = plan.StreetX(plan.columns) + plan.road / 2, edgeZ = plan.StreetZ(0) + plan.road / 2;
    int clockwise = 0, counterClockwise = 0;
    for (std::size_t r = 0; r < system.routes.size(); ++r) {
        SCOPED_TRACE("route " + std::to_string(r));
        const WaypointRoute& route = system.routes[r];
        float lane = plan.routes[r].innerLane ? plan.InnerLane() : plan.OuterLane();
        float area = 0;  // twice the signed area, x east and z north: positive counter-clockwise
        for (std::size_t i = 0; i < route.points.size(); ++i) {
            Vec3 a = route.points[i], b = route.points[(i + 1) % route.points.size()];
            area += a.x * b.z - b.x * a.z;
            EXPECT_LT(std::abs(a.x), edgeX - 1.5f);
            EXPECT_LT(std::abs(a.z), edgeZ - 1.5f);
            Vec3 d = b - a;
            if (Vec3::Distance(a, b) < 20) continue;  // a corner's cut
            // Along a street: the offset from its centre line, to the right of the heading.
            if (std::abs(d.x) > std::abs(d.z)) {
                float offset = a.z - nearestLine(a.z, plan.StreetZ(plan.rows), plan.block, plan.rows);
                EXPECT_NEAR(offset, d.x > 0 ? -lane : lane, 1e-3f) << "along x at z " << a.z;
            } else {
                float offset = a.x - nearestLine(a.x, plan.StreetX(0), plan.block, plan.columns);
                EXPECT_NEAR(offset, d.z > 0 ? lane : -lane, 1e-3f) << "along z at x " << a.x;
            }
        }
        (area > 0 ? counterClockwise : clockwise) += 1;
        EXPECT_EQ(area > 0, plan.routes[r].turnsLeft);
    }
    EXPECT_GT(clockwise, 0);
    EXPECT_GT(counterClockwise, 0);
}

TEST_F(CitySceneTest, GamePlaySceneHoldsTheCityItsSpawnPointsAndRunningTraffic) {
    Start(1);
    EXPECT_GE(Node("SpawnHandler").childCount(), 10u);
    EXPECT_GE(Node("taxiSpawnPoints").childCount(), 4u);
    EXPECT_EQ(Node("map/places").childCount(), 6u);
    EXPECT_EQ(engine.FindAllWithTag("Traffic").size(), 35u);
    EXPECT_TRUE(Active("Taxi.1"));
    EXPECT_FALSE(Active("Taxi.2"));
    std::vector<float> before;
    for (SceneNode* car : engine.FindAllWithTag("Traffic")) before.push_back(car->GetComponent<WaypointMover>()->distance);
    Seconds(5);
    int moved = 0;
    auto cars = engine.FindAllWithTag("Traffic");
    for (std::size_t i = 0; i < cars.size(); ++i) moved += cars[i]->GetComponent<WaypointMover>()->distance != before[i];
    EXPECT_GE(moved, 30);  // nearly all of them drive (a few may wait their turn at a junction)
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

// The town's edge walls hold a taxi driven straight at them anywhere along their length: in
// physics each wall is a row of boxes, and where two of them meet is as solid as the middle of
// one. The taxi starts 6 m inside the edge, facing out, at the middle of a wall (a meeting of
// two boxes) and at points between, and drives at it flat out for three seconds.
TEST_F(CitySceneTest, TheTownsEdgeHoldsATaxiDrivenAtItAnywhere) {
    Start(1);
    CityPlan plan = LoadCity(std::string(PIZZACAB_ASSETS_DIR) + "/city/city.txt");
    float halfWidth = (plan.columns * plan.block + plan.road) / 2, halfHeight = (plan.rows * plan.block + plan.road) / 2;
    SceneNode& taxi = Node("Taxi.1");
    Rigidbody& body = *taxi.GetComponent<Rigidbody>();
    struct Spot {
        Vec3 at;
        float heading;  // degrees: 0 north (+z), 90 east (+x)
    };
    std::vector<Spot> spots;
    for (float along : {0.0f, 0.31f, -0.55f, 0.83f}) {
        spots.push_back({{along * halfWidth, 0, halfHeight - 6}, 0});
        spots.push_back({{along * halfWidth, 0, -halfHeight + 6}, 180});
        spots.push_back({{halfWidth - 6, 0, along * halfHeight}, 90});
        spots.push_back({{-halfWidth + 6, 0, along * halfHeight}, 270});
    }
    for (const Spot& spot : spots) {
        SCOPED_TRACE("from " + std::to_string(spot.at.x) + ", " + std::to_string(spot.at.z) + " heading " + std::to_string(spot.heading));
        taxi.SetPositionAndRotation(spot.at, Quat::Euler({0, spot.heading, 0}));
        body.SetVelocity({});
        body.SetAngularVelocity(0);
        engine.input().SetKey("Up", true);
        Seconds(3);
        engine.input().SetKey("Up", false);
        Vec3 p = taxi.position();
        EXPECT_LT(std::abs(p.x), halfWidth);
        EXPECT_LT(std::abs(p.z), halfHeight);
        // It got there: its middle within a car's length of the wall.
        EXPECT_LT(std::min(halfWidth - std::abs(p.x), halfHeight - std::abs(p.z)), 3.5f);
    }
}

// With the taxi off the streets, ten minutes of the city's traffic, loops turning both ways
// sharing lanes and junctions: no junction ever locks, not even for the eight seconds after
// which a waiting car would give up and go anyway. Every car keeps going.
TEST_F(CitySceneTest, TrafficNeverLocksInTenMinutes) {
    Start(1);
    ASSERT_EQ(TeleportPlayer(Node("sites/test.1")), "");  // an open lot, clear of every lane
    std::vector<WaypointMover*> movers;
    for (SceneNode* car : engine.FindAllWithTag("Traffic")) movers.push_back(car->GetComponent<WaypointMover>());
    std::vector<double> stoodSince(movers.size(), engine.time().time()), longest(movers.size(), 0);
    std::vector<float> at(movers.size());
    for (std::size_t i = 0; i < movers.size(); ++i) at[i] = movers[i]->distance;
    for (int step = 0; step < 30000; ++step) {  // ten minutes of physics steps
        engine.Frame(0.02);
        double now = engine.time().time();
        for (std::size_t i = 0; i < movers.size(); ++i) {
            if (movers[i]->distance != at[i]) {
                at[i] = movers[i]->distance;
                stoodSince[i] = now;
            }
            longest[i] = std::max(longest[i], now - stoodSince[i]);
        }
    }
    for (std::size_t i = 0; i < movers.size(); ++i) EXPECT_LT(longest[i], 8.0) << movers[i]->node().name();
}

TEST_F(CitySceneTest, DrivingTestSwitchesTheTrafficOff) {
    Start(2);
    EXPECT_TRUE(engine.FindAllWithTag("Traffic").empty());
}

// The game's assets with a city of our own: a copy of the real one with a statement the loader
// refuses at its end, or no city file at all.
class BrokenCityTest : public ::testing::Test {
protected:
    BrokenCityTest() : engine(WithAssets(assets.path())) {
        for (const auto& entry : std::filesystem::directory_iterator(PIZZACAB_ASSETS_DIR)) {
            if (entry.path().filename() == "city") continue;
            std::filesystem::create_directory_symlink(entry.path(), assets / entry.path().filename());
        }
        std::filesystem::create_directories(assets / "city");
        RegisterScenes(engine.scenes());
        engine.prefs().SetInt(PrefKeys::HintSeenFreeMode, 1);
    }
    static EngineOptions WithAssets(const std::filesystem::path& folder) {
        EngineOptions o;
        o.echoLog = false;
        o.assetsDirectory = folder;
        o.loadingSeconds = 0.1;
        DeclareGameSettings(o.settings);
        o.settings.Set("networkReachability", std::string("offline"));  // no interstitial in the way
        return o;
    }
    // Writes the real city with `statement` added at its end; returns the number of that line.
    int WriteCityEndingWith(const std::string& statement) {
        std::ifstream real(std::string(PIZZACAB_ASSETS_DIR) + "/city/city.txt");
        std::stringstream text;
        text << real.rdbuf();
        std::string city = text.str();
        int line = static_cast<int>(std::count(city.begin(), city.end(), '\n')) + 1;
        std::ofstream(assets / "city" / "city.txt") << city << statement << "\n";
        return line;
    }
    std::string CityFile() const { return (assets / "city" / "city.txt").string(); }
    std::string Active() const { return engine.activeScene() ? engine.activeScene()->name() : "no scene"; }
    std::string TextAt(const std::string& path) const { return engine.Find(path)->GetComponent<Text>()->text; }
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i) engine.Frame(1.0 / 60);
    }

    TempDir assets;
    Engine engine;
};

TEST_F(BrokenCityTest, ACityThatDoesNotLoadStopsThePlaySceneAndTheMenuStays) {
    int line = WriteCityEndingWith("bridge 0 0");
    engine.LoadScene("_MainMenu");
    EXPECT_FALSE(engine.LoadScene("_GamePlay"));
    EXPECT_EQ(Active(), "_MainMenu");
    EXPECT_TRUE(engine.log().Contains("scene '_GamePlay' cannot be loaded: " + CityFile() + ":" + std::to_string(line) +
                                      ": unknown statement 'bridge'"))
        << "the error names the scene, the file, the line and the reason";
}

TEST_F(BrokenCityTest, FromTheMenuTheLoadingScreenStaysAndSaysWhy) {
    engine.LoadScene("_MainMenu");  // no city file at all
    engine.Frame(1.0 / 60);
    engine.Find("Canvas/_MMobject/btn.PlayLevel.1")->GetComponent<Button>()->Click();
    Seconds(3);
    EXPECT_EQ(Active(), "LoadScreen");
    EXPECT_FALSE(LoadingScreen::IsLoading());
    EXPECT_TRUE(engine.log().Contains("scene '_GamePlay' cannot be loaded: "));
    EXPECT_TRUE(engine.log().Contains(CityFile())) << "the error names the file it could not read";
}

// The player is told: the loading screen's bar and tip give way to a card that says in a
// sentence why there is no game, gives the file, the line and the reason in small print, and
// leads back to the main menu with the key that goes back (Escape, pad B). The menu then plays
// on, and another try fails the same way.
TEST_F(BrokenCityTest, TheLoadingScreenSaysWhyAndLeadsBackToTheMenu) {
    int line = WriteCityEndingWith("bridge 0 0");
    engine.LoadScene("_MainMenu");
    engine.Frame(1.0 / 60);
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        engine.Find("Canvas/_MMobject/btn.PlayLevel.1")->GetComponent<Button>()->Click();
        Seconds(0.05);
        ASSERT_EQ(Active(), "LoadScreen");
        EXPECT_FALSE(engine.Find("Canvas/loadFailed")->activeInHierarchy()) << "nothing has failed yet";
        Seconds(1);
        ASSERT_EQ(Active(), "LoadScreen");
        EXPECT_TRUE(engine.Find("Canvas/loadFailed")->activeInHierarchy());
        for (const char* part : {"Canvas/loadingText", "Canvas/progressBar", "Canvas/tipText"}) {
            EXPECT_FALSE(engine.Find(part)->activeInHierarchy()) << part << " still says the game is loading";
        }
        EXPECT_EQ(TextAt("Canvas/loadFailed/loadFailedText"), "The city map could not be read.");
        EXPECT_EQ(TextAt("Canvas/loadFailed/loadFailedReason"),
                  CityFile() + ":" + std::to_string(line) + ": unknown statement 'bridge'");
        Button* home = engine.Find("Canvas/loadFailed/btn.Home")->GetComponent<Button>();
        ASSERT_TRUE(home->interactable);
        EXPECT_EQ(engine.ui().ButtonAt({640, 535}), home) << "a tap on the button reaches it";
        engine.RunAction([&] { EXPECT_TRUE(engine.ui().PressFirstOf({ButtonRole::Back})); });
        Seconds(1);
        ASSERT_EQ(Active(), "_MainMenu");
        EXPECT_EQ(LoadingScreen::Failure(), nullptr) << "the next load starts with nothing failed";
    }
    engine.Find("Canvas/_MMobject/btn.Settings")->GetComponent<Button>()->Click();
    EXPECT_TRUE(engine.Find("Canvas/settingsPannel")->activeInHierarchy()) << "the menu plays on";
}

}  // namespace
