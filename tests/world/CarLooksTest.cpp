// How the player's car looks in motion: the camera's pull-back, brake lights, tyre marks and
// smoke, crash sparks and the shake. All of it is drawn only; the car drives the same.
#include <cmath>

#include "platform/Camera.h"
#include "platform/DrivingFixture.h"
#include "platform/Effects.h"
#include "platform/Shape.h"
#include "world/BrakeLights.h"
#include "world/CameraFollowPlayer.h"
#include "world/CameraZoom.h"
#include "world/CrashSparks.h"
#include "world/SkidMarks.h"
#include "world/TrafficBrakeLights.h"

namespace {

using Commands = VehicleController::Commands;

// The flat world's car with the game's looks on it, and a camera following it.
class CarLooksTest : public DrivingTest {
protected:
    CarLooksTest() {
        controller->tuning.turnRadius = 5.2f;  // the City Cab's
        SceneNode& car = body->node();
        effects = &car.AddComponent<Effects>();
        SceneNode& taillights = car.AddChild("taillights");
        lamps = &taillights.AddComponent<Shape>(Shape::Kind::Box, Vec3{1.8f, 0, 0.2f}, Color{}, Shape::kCar);
        glow = &taillights.AddChild("glow");
        BrakeLights& lights = car.AddComponent<BrakeLights>();
        lights.lamps = lamps;
        lights.glow = glow;
        brakeLights = &lights;
        skids = &car.AddComponent<SkidMarks>();
        skids->effects = effects;
        car.AddComponent<CrashSparks>().effects = effects;
        SceneNode& view = engine.activeScene()->root().AddChild("camera");
        camera = &view.AddComponent<Camera>();
        view.AddComponent<CameraFollowPlayer>().target = &car;
        zoom = &view.AddComponent<CameraZoom>();
        zoom->effects = effects;
    }
    void Drive(Commands c, double seconds) {
        controller->autopilot = c;
        Seconds(seconds);
    }
    // A wall across the way ahead of the car, static.
    void WallAhead(float metres) {
        SceneNode& wall = engine.activeScene()->root().AddChild("wall");
        wall.SetPosition(body->node().position() + body->node().forward() * metres);
        wall.SetRotation(body->node().rotation());
        Collider::AddBox(wall, {30, 2, 1});
    }

    Effects* effects = nullptr;
    Shape* lamps = nullptr;
    SceneNode* glow = nullptr;
    BrakeLights* brakeLights = nullptr;
    SkidMarks* skids = nullptr;
    Camera* camera = nullptr;
    CameraZoom* zoom = nullptr;
};

TEST_F(CarLooksTest, TheViewPullsBackAndLooksAheadWithSpeedAndComesBackWhenTheCarStands) {
    Seconds(1);
    EXPECT_FLOAT_EQ(camera->height, CameraZoom::kRestHeight);
    EXPECT_FLOAT_EQ(camera->lookAhead, 0);
    Drive({1, 0, false}, 12);  // at top speed
    EXPECT_NEAR(camera->height, CameraZoom::kTopSpeedHeight, 2.0f);
    EXPECT_GT(camera->lookAhead, 0.25f * 1.8f * camera->height);  // the car low in the view
    Drive({-1, 0, false}, 1.4);  // braked to a stop
    Drive({0, 0, false}, 4);
    EXPECT_NEAR(camera->height, CameraZoom::kRestHeight, 0.3f);
    EXPECT_NEAR(camera->lookAhead, 0, 0.3f);
}

// The same drive seen at 30, 60 and 144 frames a second pulls the view back alike, and a
// throttle pumped on and off every physics step does not make the height twitch.
TEST_F(CarLooksTest, ThePullBackIsTheSameAtAnyFrameRateAndSteadyWhenTheSpeedWobbles) {
    float heights[3];
    int k = 0;
    for (double frame : {1.0 / 30, 1.0 / 60, 1.0 / 144}) {
        body->node().SetPositionAndRotation({0, 0, 0}, Quat::Identity());
        body->SetVelocity({});
        controller->autopilot = Commands{1, 0, false};
        for (double t = 0; t < 3; t += frame) engine.Frame(frame);
        heights[k++] = camera->height;
        controller->autopilot = Commands{-1, 0, false};
        for (double t = 0; t < 6; t += frame) engine.Frame(frame);
    }
    EXPECT_GT(heights[1], CameraZoom::kRestHeight + 5);
    EXPECT_NEAR(heights[0], heights[1], 0.5f);
    EXPECT_NEAR(heights[2], heights[1], 0.5f);

    // The height may climb as the car gathers speed, but the climb itself does not jerk from one
    // frame to the next: the change of its change stays tiny.
    Drive({1, 0, false}, 2);
    float jerk = 0, last = camera->height, climb = 0;
    for (int i = 0; i < 100; ++i) {
        controller->autopilot = Commands{i % 2 ? 1.0f : -1.0f, 0, false};
        engine.Frame(0.02);
        float step = camera->height - last;
        if (i > 0) jerk = std::max(jerk, std::abs(step - climb));
        climb = step;
        last = camera->height;
    }
    EXPECT_LT(jerk, 0.02f);  // metres a frame
}

TEST_F(CarLooksTest, BrakeLightsGlowWhileTheDriverBrakesOrPullsTheHandbrake) {
    struct Case {
        const char* what;
        float speedBefore;  // m/s forward
        Commands commands;
        bool lit;
    };
    const Case cases[] = {
        {"braking while rolling forward", 10, {-1, 0, false}, true},
        {"the handbrake", 10, {0, 0, true}, true},
        {"the handbrake, standing", 0, {0, 0, true}, true},
        {"driving on", 10, {1, 0, false}, false},
        {"coasting", 10, {0, 0, false}, false},
        {"reversing from a standstill", 0, {-1, 0, false}, false},
    };
    for (const Case& c : cases) {
        body->node().SetPositionAndRotation({0, 0, 0}, Quat::Identity());
        body->SetVelocity({0, 0, c.speedBefore});
        Drive(c.commands, 0.1);
        EXPECT_EQ(brakeLights->lit(), c.lit) << c.what;
        EXPECT_EQ(lamps->color, c.lit ? BrakeLights::kLit : BrakeLights::kDark) << c.what;
        EXPECT_EQ(glow->activeSelf(), c.lit) << c.what;
    }
}

TEST_F(CarLooksTest, AHandbrakeTurnAtSpeedLeavesMarksAndSmokeAndDrivingStraightLeavesNone) {
    Drive({1, 0, false}, 6);
    Drive({1, 0.3f, false}, 1);  // a gentle bend
    EXPECT_EQ(effects->marks().size(), 0u);
    EXPECT_EQ(effects->puffs().size(), 0u);
    Drive({0, 1, true}, 1);
    EXPECT_GT(effects->marks().size(), 10u);
    EXPECT_GT(effects->puffs().size(), 5u);
    // Each mark is a short streak behind the car's middle, on the ground.
    const Effects::Mark& m = effects->marks()[effects->marks().size() - 1];
    EXPECT_LT(Vec3::Distance(m.from, m.to), 1.5f);
    EXPECT_LT(Vec3::Distance(m.to, body->node().position()), 3.0f);
}

TEST_F(CarLooksTest, MarksAreKeptInABoundedRingThatMakesRoomForTheNewest) {
    // Handbrake turns, one after another, for most of two minutes: far more streaks than the
    // ring holds.
    Drive({1, 0, false}, 8);
    double firstTurn = engine.time().time();
    for (int i = 0; i < 40; ++i) {
        Drive({1, i % 2 ? 1.0f : -1.0f, true}, 0.8);
        Drive({1, 0, false}, 1.5);
    }
    EXPECT_EQ(effects->marks().size(), Effects::kMaxMarks);
    EXPECT_EQ(effects->puffs().size(), Effects::kMaxPuffs);
    // The oldest streaks have made room for the newest, which come last.
    EXPECT_GT(effects->marks()[0].time, firstTurn + 20);
    EXPECT_LT(effects->marks()[0].time, effects->marks()[effects->marks().size() - 1].time);
}

TEST_F(CarLooksTest, AHardCrashThrowsSparksAndShakesTheViewASoftTouchDoesNeither) {
    struct Case {
        const char* what;
        float speed;  // m/s into the wall
        bool hard;
    };
    for (const Case& c : {Case{"a soft touch", 1.5f, false}, Case{"a crash", 12, true}}) {
        body->node().SetPositionAndRotation({0, 0, 0}, Quat::Identity());
        if (SceneNode* old = engine.Find("wall")) engine.DestroyImmediate(*old);
        Seconds(0.1);
        std::size_t sparksBefore = effects->sparks().size();
        WallAhead(4);
        body->SetVelocity({0, 0, c.speed});
        controller->autopilot = Commands{c.speed / controller->tuning.topSpeed, 0, false};
        float shook = 0;
        for (int i = 0; i < 100; ++i) {  // two seconds
            engine.Frame(0.02);
            shook = std::max(shook, std::abs(camera->shake.x) + std::abs(camera->shake.z));
        }
        EXPECT_EQ(effects->sparks().size() > sparksBefore, c.hard) << c.what;
        EXPECT_EQ(shook > 0.05f, c.hard) << c.what;
        EXPECT_EQ(camera->shake, Vec3{}) << c.what << ": the shake dies away";
    }
}

TEST_F(CarLooksTest, TrafficShowsBrakeLightsWhileItSlowsOrStandsAndNotWhileItCruises) {
    Shape* lamps = nullptr;
    WaypointMover& mover = AddTrafficCar("traffic.0", 0, [&](SceneNode& car) {
        lamps = &car.AddChild("brakeLights").AddComponent<Shape>();
        car.AddComponent<TrafficBrakeLights>().lamps = lamps;
    });
    Seconds(4);
    EXPECT_NEAR(mover.speed(), mover.maxSpeed, 1e-3f);
    EXPECT_EQ(lamps->color, BrakeLights::kDark) << "cruising";
    // The player's car stands in the lane ahead: the traffic car slows down behind it, then stands.
    body->SetKinematic(true);
    body->node().SetPositionAndRotation(mover.node().position() + mover.heading() * 30, Quat::Identity());
    system->AddObstacle(body->node(), {1, 0.75f, 2.2f});
    int slowing = 0;
    for (int i = 0; i < 250 && mover.speed() > 0; ++i) {
        engine.Frame(0.02);
        if (mover.speed() < mover.maxSpeed - 0.5f && mover.speed() > TrafficBrakeLights::kStanding) {
            ++slowing;
            EXPECT_EQ(lamps->color, BrakeLights::kLit) << "slowing at " << mover.speed() << " m/s";
        }
    }
    EXPECT_GT(slowing, 5);
    Seconds(1);
    EXPECT_EQ(mover.speed(), 0.0f);
    EXPECT_EQ(lamps->color, BrakeLights::kLit) << "standing";
    body->node().SetPosition({-50, 0, 0});  // the way is clear
    Seconds(5);
    EXPECT_EQ(lamps->color, BrakeLights::kDark) << "cruising again";
}

}  // namespace
