// Our own time stops over the rules' time scale: what stands still while one is held, what the
// rules read, and what runs again once the last one goes.
#include <optional>
#include <string>
#include <vector>

#include "EngineFixture.h"

namespace {

// Counts what a frame gives it: physics steps, the scaled seconds of its updates, and the ends
// of its game-time and unscaled waits.
struct Clocked : Component {
    int fixedSteps = 0;
    double scaledSeconds = 0;
    std::vector<std::string> ended;

    void FixedUpdate() override { ++fixedSteps; }
    void Update() override { scaledSeconds += engine().time().deltaTime(); }
    TimedRoutine Wait(double seconds) {
        co_await WaitSeconds(seconds);
        ended.push_back("game");
    }
    TimedRoutine WaitUnscaled(double seconds) {
        co_await WaitSecondsUnscaled(seconds);
        ended.push_back("unscaled");
    }
};

class TimeStopsTest : public EngineTest {
protected:
    void SetUp() override {
        Load("clocked", [this](Scene& s) {
            SceneNode& n = s.root().AddChild("clocked");
            clocked = &n.AddComponent<Clocked>();
            turned = &s.root().AddChild("turned");
        });
        Frames(1);
    }
    Time& time() { return engine.time(); }
    double Turn() { return turned->localEulerAngles().y; }

    Clocked* clocked = nullptr;
    SceneNode* turned = nullptr;
};

TEST_F(TimeStopsTest, AHeldStopStandsGameTimeStillUnderAnyRulesScaleAndTheRulesScaleRunsAfterIt) {
    struct Case {
        double before;  // the rules' scale when the stop is taken
        double during;  // what the rules set while it is held
    };
    // The pause, a pause-screen ad's 0, a resume and a level start, each under a stop.
    const Case cases[] = {{1, 1}, {1, Time::kPaused}, {Time::kPaused, 0}, {0, 1}, {Time::kPaused, 1}, {1, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " then " + std::to_string(c.during));
        time().SetTimeScale(c.before);
        TimeStops::Stop stop = time().stops().Hold("card");
        clocked->StartRoutine(clocked->Wait(0.75));
        clocked->StartRoutine(clocked->WaitUnscaled(0.5));
        turned->SetLocalEulerAngles({0, 0, 0});
        engine.tweens().RotateTo(*turned, {{"y", 90}, {"time", 1}});
        double gameTime = time().time(), unscaled = time().unscaledTime();
        int steps = clocked->fixedSteps;
        double scaled = clocked->scaledSeconds, turn = Turn();

        time().SetTimeScale(c.during);
        EXPECT_EQ(time().timeScale(), c.during) << "the rules read back what they set";
        EXPECT_EQ(time().effectiveTimeScale(), 0);
        Frames(60);
        EXPECT_EQ(time().time(), gameTime);
        EXPECT_EQ(clocked->scaledSeconds, scaled);
        EXPECT_EQ(clocked->fixedSteps, steps) << "no physics step at an effective 0";
        EXPECT_EQ(Turn(), turn) << "tweens run on game time";
        EXPECT_NEAR(time().unscaledTime() - unscaled, 1.0, 1e-9);
        EXPECT_EQ(clocked->ended, std::vector<std::string>{"unscaled"}) << "only the unscaled wait ended";

        stop.Release();
        EXPECT_EQ(time().effectiveTimeScale(), c.during) << "the scale the rules set last, not one saved before";
        EXPECT_EQ(time().timeScale(), c.during);
        Frames(60);
        EXPECT_NEAR(time().time() - gameTime, 60 * kStep * c.during, 1e-9);
        EXPECT_NEAR(clocked->scaledSeconds - scaled, 60 * kStep * c.during, 1e-9);
        EXPECT_NEAR(clocked->fixedSteps - steps, 60 * kStep * c.during / Time::kFixedDeltaTime, 1.0);
        if (c.during >= 0.5) {
            EXPECT_NE(Turn(), turn);
        }
        EXPECT_EQ(clocked->ended.size(), c.during == 1 ? 2u : 1u) << "a wait of 0.75 s ends in a second only at full speed";
        clocked->ended.clear();
        clocked->StopAllRoutines();
        time().SetTimeScale(1);
    }
}

TEST_F(TimeStopsTest, TimeRunsOnlyOnceEveryStopIsGoneInWhateverOrderTheyGo) {
    for (bool firstGoesFirst : {true, false}) {
        SCOPED_TRACE(firstGoesFirst);
        std::optional<TimeStops::Stop> first(time().stops().Hold("hint")), second(time().stops().Hold("card"));
        EXPECT_EQ(time().stops().reasons(), (std::vector<std::string>{"hint", "card"}));
        (firstGoesFirst ? first : second).reset();  // a stop goes with its handle
        EXPECT_EQ(time().effectiveTimeScale(), 0);
        EXPECT_EQ(time().stops().reasons(), std::vector<std::string>{firstGoesFirst ? "card" : "hint"});
        double gameTime = time().time();
        Frames(10);
        EXPECT_EQ(time().time(), gameTime);
        (firstGoesFirst ? second : first)->Release();
        EXPECT_FALSE(time().stops().any());
        EXPECT_EQ(time().effectiveTimeScale(), 1);
        Frames(1);
        EXPECT_NEAR(time().time() - gameTime, kStep, 1e-12);
    }
}

TEST_F(TimeStopsTest, AMovedStopIsStillOneStopAndReleasingTwiceReleasesNothingElse) {
    TimeStops::Stop other = time().stops().Hold("other");
    TimeStops::Stop a = time().stops().Hold("hint");
    TimeStops::Stop b = std::move(a);
    EXPECT_FALSE(a.held());
    EXPECT_TRUE(b.held());
    EXPECT_EQ(time().stops().reasons().size(), 2u);
    a.Release();  // empty: nothing
    b.Release();
    b.Release();
    EXPECT_EQ(time().stops().reasons(), std::vector<std::string>{"other"});
    b = time().stops().Hold("again");
    b = TimeStops::Stop();  // assigning over a held stop releases it
    EXPECT_EQ(time().stops().reasons(), std::vector<std::string>{"other"});
}

// A card whose scene goes while it stands (a load, a restart) cannot leave the next scene frozen.
TEST_F(TimeStopsTest, AStopHeldByAComponentGoesWithItsScene) {
    struct Card : Component {
        TimeStops::Stop stop;
        void Start() override { stop = engine().time().stops().Hold("card"); }
    };
    Load("card", [](Scene& s) { s.root().AddChild("card").AddComponent<Card>(); });
    Frames(2);
    ASSERT_TRUE(time().stops().any());
    Load("clocked", {});
    EXPECT_FALSE(time().stops().any());
    double gameTime = time().time();
    Frames(1);
    EXPECT_GT(time().time(), gameTime);
}

// A stop taken or released during a frame counts from the next frame: the frame's scaled step
// was taken at its start. Only the physics steps still due in the frame stop at once, as they do
// when the rules set 0.
TEST_F(TimeStopsTest, AStopTakesHoldFromTheFrameAfterItIsTakenAndLetsGoFromTheFrameAfterItGoes) {
    struct Taker : Component {
        TimeStops::Stop stop;
        bool take = false, give = false, takeInStep = false;
        int steps = 0;
        void FixedUpdate() override {
            ++steps;
            if (std::exchange(takeInStep, false)) stop = engine().time().stops().Hold("card");
        }
        void Update() override {
            if (std::exchange(take, false)) stop = engine().time().stops().Hold("card");
            if (std::exchange(give, false)) stop.Release();
        }
    };
    Taker* taker = nullptr;
    Load("taker", [&](Scene& s) { taker = &s.root().AddChild("t").AddComponent<Taker>(); });
    Frames(1);
    taker->take = true;
    double t0 = time().time();
    Frames(1);
    EXPECT_NEAR(time().time() - t0, kStep, 1e-12);
    Frames(5);
    EXPECT_NEAR(time().time() - t0, kStep, 1e-12);
    taker->give = true;
    Frames(1);
    EXPECT_NEAR(time().time() - t0, kStep, 1e-12);
    Frames(1);
    EXPECT_NEAR(time().time() - t0, 2 * kStep, 1e-12);

    taker->stop.Release();
    taker->takeInStep = true;
    int steps = taker->steps;
    Frames(1, 5 * Time::kFixedDeltaTime);  // five steps due; the first one stops the rest
    EXPECT_EQ(taker->steps - steps, 1);
}

}  // namespace
