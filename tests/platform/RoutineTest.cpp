/*
 * Runs coroutines owned by a component through the engine and checks when they start, resume and
 * end. The fixture builds a scene with one Host; a test starts one of its coroutines through
 * StartRoutine, steps time with Frames, then reads what the coroutine left in the journal, the
 * tick count or the cleanup flag. A step is 1/60 s, so frame counts stand for times: 30 frames are
 * half a second. Handles and the engine's running count show whether a routine has ended, which
 * the journal alone cannot tell.
 */
#include <memory>

#include "EngineFixture.h"

namespace {

// Sets a flag when destroyed: shows that a routine's locals were cleaned up.
struct Guard {
    // Points into the Host that owns the routine, so the Host must still exist when the routine's
    // locals are destroyed.
    bool* destroyed;
    ~Guard() { *destroyed = true; }
};

// A component that owns the routines under test.
struct Host : Component {
    std::vector<std::string> journal;
    int ticks = 0;
    bool localsDestroyed = false;

    // Notes the frame number on both sides of the wait, so a test can tell which frame resumed it.
    TimedRoutine Sequence(double seconds) {
        journal.push_back("begin@" + std::to_string(engine().time().frameCount()));
        co_await WaitSeconds(seconds);
        journal.push_back("end@" + std::to_string(engine().time().frameCount()));
    }
    TimedRoutine Ticker() {
        // The loop below has no exit, so this guard goes only when the suspended coroutine itself
        // is destroyed; that makes the flag proof of cleanup.
        Guard guard{&localsDestroyed};
        while (true) {
            co_await NextFrame();
            ++ticks;
        }
    }
    TimedRoutine Unscaled(double seconds) {
        co_await WaitSecondsUnscaled(seconds);
        journal.push_back("unscaled done");
    }
    TimedRoutine WaitFor(RoutineHandle other) {
        co_await other;
        journal.push_back("other ended");
    }
    TimedRoutine SwitchOwnNodeOff() {
        co_await NextFrame();
        node().SetActive(false);
        journal.push_back("after switching off");  // the routine runs on to its next wait
        co_await NextFrame();
        journal.push_back("never");
    }
    TimedRoutine Throws() {
        co_await NextFrame();
        throw std::runtime_error("flat tyre");
    }
};

class RoutineTest : public EngineTest {
protected:
    void SetUp() override {
        Load("routines", [this](Scene& s) { host = &s.root().AddChild("host").AddComponent<Host>(); });
        // Leaves the frame count at 1, which the await test relies on when it expects "begin@1".
        Frames(1);
    }
    // Owned by the scene, so it must not be used once its node has been destroyed.
    Host* host = nullptr;
};

TEST_F(RoutineTest, RunsAtOnceUntilItsFirstWaitThenResumesWhenGameTimeReachesTheEnd) {
    std::uint64_t startFrame = engine.time().frameCount();
    host->StartRoutine(host->Sequence(2.0));
    ASSERT_EQ(host->journal.size(), 1u);
    EXPECT_EQ(host->journal[0], "begin@" + std::to_string(startFrame));
    Frames(119);
    EXPECT_EQ(host->journal.size(), 1u);
    Frames(1);  // 120 frames of 1/60 s: game time reaches start + 2 s
    ASSERT_EQ(host->journal.size(), 2u);
    EXPECT_EQ(host->journal[1], "end@" + std::to_string(startFrame + 120));
}

TEST_F(RoutineTest, GameTimeWaitsFollowTheTimeScale) {
    host->StartRoutine(host->Sequence(1.0));
    engine.time().SetTimeScale(0.00001);  // the pause: a second of game time takes a day
    // 600 frames are 10 s of real time but 0.0001 s of game time, far short of the 1 s wait.
    Frames(600);
    EXPECT_EQ(host->journal.size(), 1u);
    engine.time().SetTimeScale(0);  // stopped
    Frames(600);
    EXPECT_EQ(host->journal.size(), 1u);
    engine.time().SetTimeScale(1);
    // Adds 1 s to the 0.0001 s already gone, which carries game time past the end of the wait.
    Frames(60);
    EXPECT_EQ(host->journal.size(), 2u);
}

TEST_F(RoutineTest, UnscaledWaitsIgnoreTheTimeScale) {
    engine.time().SetTimeScale(0);
    host->StartRoutine(host->Unscaled(0.5));
    Frames(30);
    EXPECT_EQ(host->journal, (std::vector<std::string>{"unscaled done"}));
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrameAndZeroWaitsNeverSpinWithinAFrame) {
    host->StartRoutine(host->Ticker());
    EXPECT_EQ(host->ticks, 0);
    Frames(5);
    EXPECT_EQ(host->ticks, 5);
    // A zero wait is over as soon as it is awaited, yet it still yields until the next frame.
    host->StartRoutine(host->Sequence(0));
    EXPECT_EQ(host->journal.size(), 1u);
    Frames(1);
    EXPECT_EQ(host->journal.size(), 2u);
}

TEST_F(RoutineTest, SwitchingTheOwnerOffEndsTheRoutineForGood) {
    RoutineHandle ticker = host->StartRoutine(host->Ticker());
    Frames(3);
    host->node().SetActive(false);
    // No frame has run since the switch: the routine ends and its locals are destroyed within
    // SetActive itself.
    EXPECT_FALSE(ticker.running());
    EXPECT_TRUE(host->localsDestroyed);
    host->node().SetActive(true);
    Frames(5);
    EXPECT_EQ(host->ticks, 3);  // not resumed
}

TEST_F(RoutineTest, DestroyingTheOwnerOrUnloadingTheSceneEndsItsRoutines) {
    RoutineHandle ticker = host->StartRoutine(host->Ticker());
    engine.Destroy(host->node());
    EXPECT_TRUE(ticker.running());  // until the end of the frame
    Frames(1);
    EXPECT_FALSE(ticker.running());

    engine.LoadScene("routines");
    // The node behind host is gone, so the component of the newly loaded scene is looked up by
    // name.
    Host* fresh = engine.Find("host")->GetComponent<Host>();
    RoutineHandle second = fresh->StartRoutine(fresh->Ticker());
    engine.LoadScene("routines");
    // Checked without a frame in between: unloading ends routines at once, unlike Destroy above.
    EXPECT_FALSE(second.running());
    EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveNodeStartsNothing) {
    host->node().SetActive(false);
    RoutineHandle r = host->StartRoutine(host->Ticker(), "Ticker");
    EXPECT_FALSE(r.running());
    EXPECT_TRUE(engine.log().Contains("routine 'Ticker' not started"));
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesWhenItEndsHoweverItEnds) {
    RoutineHandle timed = host->StartRoutine(host->Sequence(0.5));
    host->StartRoutine(host->WaitFor(timed));
    Frames(29);
    // After 29/60 s Sequence still waits and WaitFor has written nothing. The 30th frame resumes
    // Sequence, which writes its end entry, and then WaitFor, whose entry therefore comes last.
    EXPECT_EQ(host->journal.back(), "begin@1");
    Frames(1);
    EXPECT_EQ(host->journal.back(), "other ended");  // in the same frame

    RoutineHandle ticker = host->StartRoutine(host->Ticker(), "Ticker");
    host->StartRoutine(host->WaitFor(ticker));
    // A stopped routine never reaches an end of its own, but the one awaiting it must still be
    // released.
    host->StopRoutine("Ticker");
    Frames(1);
    EXPECT_EQ(host->journal.back(), "other ended");
    EXPECT_EQ(std::count(host->journal.begin(), host->journal.end(), "other ended"), 2);

    std::size_t before = host->journal.size();
    host->StartRoutine(host->WaitFor(RoutineHandle{}));  // an ended routine: no wait at all
    EXPECT_EQ(host->journal.size(), before + 1);
}

TEST_F(RoutineTest, RoutineThatSwitchesItsOwnNodeOffEndsAtItsNextWait) {
    host->StartRoutine(host->SwitchOwnNodeOff());
    // The first frame resumes the routine, which switches its node off and still writes its entry;
    // the co_await after that ends it, so the later frames find nothing to resume.
    Frames(3);
    EXPECT_EQ(host->journal, (std::vector<std::string>{"after switching off"}));
    EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineWithALogLine) {
    host->StartRoutine(host->Throws(), "Throws");
    // The throw comes in the first of these frames and must not escape from Frames.
    Frames(2);
    EXPECT_TRUE(engine.log().Contains("routine 'Throws' on 'host': flat tyre"));
    EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, ManyWaitsResumeInTheOrderOfTheirEnds) {
    struct Order : Component {
        std::vector<int> ends;
        TimedRoutine After(double s, int tag) {
            co_await WaitSeconds(s);
            ends.push_back(tag);
        }
    };
    Order& order = host->node().AddComponent<Order>();
    // Starts the longest wait first: 5.0 s with tag 50, down to 0.1 s with tag 1. Tags grow with
    // the end times, so a sorted list shows resumption by end time and not by starting order.
    for (int i = 0; i < 50; ++i) order.StartRoutine(order.After((50 - i) * 0.1, 50 - i));
    // About 6.7 s, enough for the 5 s wait.
    Frames(400);
    ASSERT_EQ(order.ends.size(), 50u);
    EXPECT_TRUE(std::is_sorted(order.ends.begin(), order.ends.end()));
}

}  // namespace
