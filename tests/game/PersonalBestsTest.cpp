/*
 * Checks the records a player leaves behind: best times and passenger counts in a preferences
 * store, the lines that state them, and the ghost track of a drive. The record tests write through
 * PersonalBests into a fresh in-memory store, then read it back by key or through PersonalBests.
 * The ghost tests fill a track with Add, then sample it with At or send it through ToText and
 * Parse. Tests share no state, but inside one the order of calls matters, since a run is judged
 * against the best left by those before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/GhostTrack.h"
#include "game/PersonalBests.h"
#include "game/PrefKeys.h"
#include "platform/PrefsStore.h"

namespace {

// One level's runs one after another: each run's time, whether it sets a new best, and the best
// that stands after it.
TEST(PersonalBestsTest, ABestTimeIsReplacedOnlyWhenARunBeatsIt) {
    struct Run {
        int milliseconds;
        bool newBest;
        int bestAfter;
    };
    // The rows form one sequence over one store, so moving a row changes what is expected of it:
    // 52'300 is a new best in the first row and none in the third.
    const Run runs[] = {
        {.milliseconds = 52'300, .newBest = true, .bestAfter = 52'300},   // the first finish sets it
        {.milliseconds = 60'000, .newBest = false, .bestAfter = 52'300},  // slower
        {.milliseconds = 52'300, .newBest = false, .bestAfter = 52'300},  // as fast is not faster
        {.milliseconds = 52'299, .newBest = true, .bestAfter = 52'299},   // a millisecond faster
        {.milliseconds = 0, .newBest = false, .bestAfter = 52'299},       // a run of no time is no run
        {.milliseconds = 41'600, .newBest = true, .bestAfter = 41'600},
    };
    MemoryPrefsStore prefs;
    for (const Run& run : runs) {
        PersonalBests::TimeResult result = PersonalBests::RecordTime(prefs, GameMode::DrivingMode, 2, run.milliseconds);
        EXPECT_EQ(result.newBest, run.newBest) << run.milliseconds;
        // The key is spelled out instead of taken from PrefKeys, so a changed key name, which
        // would leave saved bests unread, fails here.
        EXPECT_EQ(prefs.GetInt("BestTimeDrivingTest2"), run.bestAfter) << run.milliseconds;
    }
    // Each level keeps its own; the other modes keep none.
    EXPECT_FALSE(prefs.HasKey("BestTimeDrivingTest1"));
    // Level 2 has a driving best by now, so this holds only if the mode is part of the key as well
    // as the level.
    EXPECT_FALSE(prefs.HasKey("BestTimeMission2"));
    EXPECT_FALSE(PersonalBests::RecordTime(prefs, GameMode::FreeMode, 1, 1000).newBest);
    EXPECT_FALSE(PersonalBests::RecordTime(prefs, GameMode::CareerMode, 1, 1000).newBest);
    EXPECT_TRUE(PersonalBests::RecordTime(prefs, GameMode::MissionMode, 2, 90'000).newBest);
    EXPECT_EQ(prefs.GetInt("BestTimeMission2"), 90'000);
}

TEST(PersonalBestsTest, AStoredValueThatIsNoTimeCountsAsNoBest) {
    MemoryPrefsStore prefs;
    prefs.SetInt(PrefKeys::BestTimeMission(1), -5);
    prefs.SetString(PrefKeys::BestTimeMission(2), "fast");
    EXPECT_FALSE(PersonalBests::BestTime(prefs, GameMode::MissionMode, 1));
    EXPECT_FALSE(PersonalBests::BestTime(prefs, GameMode::MissionMode, 2));
    // The stored -5 must not be compared as a time: it is less than 80'000, so no run could ever
    // replace it.
    EXPECT_TRUE(PersonalBests::RecordTime(prefs, GameMode::MissionMode, 1, 80'000).newBest);
    EXPECT_EQ(PersonalBests::BestTime(prefs, GameMode::MissionMode, 1), 80'000);
}

TEST(PersonalBestsTest, TheCareerKeepsTheMostPassengersOfOneRun) {
    MemoryPrefsStore prefs;
    EXPECT_FALSE(PersonalBests::RecordCareerPassengers(prefs, 0));
    // A run without passengers writes nothing, not even a 0, so the first passenger still counts
    // as a new best.
    EXPECT_FALSE(prefs.HasKey(PrefKeys::BestCareerPassengers));
    EXPECT_TRUE(PersonalBests::RecordCareerPassengers(prefs, 1));
    EXPECT_TRUE(PersonalBests::RecordCareerPassengers(prefs, 2));
    EXPECT_FALSE(PersonalBests::RecordCareerPassengers(prefs, 2));
    EXPECT_FALSE(PersonalBests::RecordCareerPassengers(prefs, 1));  // a later, shorter run
    EXPECT_EQ(prefs.GetInt(PrefKeys::BestCareerPassengers), 2);
}

TEST(PersonalBestsTest, TheCardsSayTheTimeAndTheBest) {
    using R = PersonalBests::TimeResult;
    struct Case {
        R result;
        std::string line;
    };
    // Times are rounded to a tenth of a second and stay in seconds past a minute: 38'049 ms gives
    // 38.0, 125'950 gives 126.0 and 99 gives 0.1. A new best hides the previous one, even when it
    // is known.
    const Case cases[] = {
        {.result = {.milliseconds = 41'560, .previousBest = std::nullopt, .newBest = true}, .line = "Time 41.6 s \u00b7 New best!"},
        {.result = {.milliseconds = 45'000, .previousBest = 41'560, .newBest = false}, .line = "Time 45.0 s \u00b7 Best 41.6 s"},
        {.result = {.milliseconds = 38'049, .previousBest = 41'560, .newBest = true}, .line = "Time 38.0 s \u00b7 New best!"},
        {.result = {.milliseconds = 125'950, .previousBest = 99, .newBest = false}, .line = "Time 126.0 s \u00b7 Best 0.1 s"},
    };
    for (const Case& c : cases) EXPECT_EQ(PersonalBests::FinishLine(c.result), c.line);
    // CareerLine takes no flag but compares the count with the previous best itself: 5 against 5
    // is no new best, 6 is, and 0 is none even when there is nothing to beat.
    EXPECT_EQ(PersonalBests::CareerLine(0, std::nullopt), "Passengers 0");
    EXPECT_EQ(PersonalBests::CareerLine(3, std::nullopt), "Passengers 3 \u00b7 New best!");
    EXPECT_EQ(PersonalBests::CareerLine(3, 5), "Passengers 3 \u00b7 Best 5");
    EXPECT_EQ(PersonalBests::CareerLine(5, 5), "Passengers 5 \u00b7 Best 5");
    EXPECT_EQ(PersonalBests::CareerLine(6, 5), "Passengers 6 \u00b7 New best!");
}

TEST(GhostTrackTest, BetweenTwoPosesTheGhostIsOnTheLineAndTheShorterTurn) {
    GhostTrack track;
    track.Add({.x = 0, .z = 0, .yaw = 350});
    track.Add({.x = 10, .z = -4, .yaw = 10});  // 20 degrees to the right across north
    track.Add({.x = 10, .z = -4, .yaw = 10});
    // Half a period lies midway between the first two poses. The heading goes from 350 by +20
    // degrees, so the middle is 360, given as 0, and a quarter period gives 355. A plain average
    // of 350 and 10 would face south at 180.
    GhostTrack::Pose half = track.At(GhostTrack::kPeriodSeconds / 2);
    EXPECT_NEAR(half.x, 5, 1e-4);
    EXPECT_NEAR(half.z, -2, 1e-4);
    EXPECT_NEAR(half.yaw, 0, 1e-3);  // through north, not round by the south
    GhostTrack::Pose quarter = track.At(GhostTrack::kPeriodSeconds / 4);
    EXPECT_NEAR(quarter.yaw, 355, 1e-3);
    // And to the left across north.
    GhostTrack left;
    left.Add({.x = 0, .z = 0, .yaw = 10});
    left.Add({.x = 0, .z = 0, .yaw = 340});
    // From 10 to 340 the shorter turn is -30 degrees, so half of it leads to -5, which must come
    // back as 355.
    EXPECT_NEAR(left.At(GhostTrack::kPeriodSeconds / 2).yaw, 355, 1e-3);
    // Before the start the first pose, after the end the last.
    EXPECT_EQ(track.At(-3).x, 0);
    // A time that is not a number falls back to the first pose; it has no order among the poses
    // and must not become an index.
    EXPECT_EQ(track.At(std::nan("")).x, 0);
    EXPECT_EQ(track.At(100).x, 10);
    EXPECT_EQ(track.At(100).yaw, 10);
}

TEST(GhostTrackTest, ATrackIsFullAfterTwentyMinutes) {
    GhostTrack track;
    for (std::size_t i = 0; i < GhostTrack::kMaxPoses; ++i) ASSERT_TRUE(track.Add({.x = static_cast<float>(i)}));
    // A full track answers false and drops the pose, leaving those it holds as they are.
    EXPECT_FALSE(track.Add({.x = -1}));
    EXPECT_EQ(track.poses.size(), GhostTrack::kMaxPoses);
    EXPECT_NEAR(GhostTrack::kMaxPoses * GhostTrack::kPeriodSeconds, 20 * 60, 1e-6);
}

TEST(GhostTrackTest, ATrackReadsBackAsItWasWritten) {
    GhostTrack track;
    track.car = 4;
    track.Add({.x = 12.5f, .z = -40.25f, .yaw = 90});
    // The digits test the precision of the text: written to one decimal, -1234.56 would read back
    // as -1234.6 and 0.01 as 0.
    track.Add({.x = -1234.56f, .z = 0.01f, .yaw = 359.9f});
    std::string error;
    std::optional<GhostTrack> read = GhostTrack::Parse(track.ToText(), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->car, 4);
    ASSERT_EQ(read->poses.size(), 2u);
    EXPECT_FLOAT_EQ(read->poses[1].x, -1234.56f);
    EXPECT_FLOAT_EQ(read->poses[1].z, 0.01f);
    EXPECT_FLOAT_EQ(read->poses[1].yaw, 359.9f);
}

TEST(GhostTrackTest, AFileThatIsNoTrackIsRefusedWithItsLine) {
    const std::string header = "pizzacab ghost 1\ncar 2\nposes 2\n";
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {.text = "", .error = "line 1: the header ends early"},
        {.text = "PK\x03\x04", .error = "line 1: not a ghost file (it must begin with \"pizzacab ghost 1\")"},
        {.text = "pizzacab ghost 2\ncar 1\nposes 1\n0 0 0\n", .error = "line 1: format 2, this game reads 1"},
        {.text = "pizzacab ghost 1\ncar 6\nposes 1\n0 0 0\n", .error = "line 2: expected \"car N\" with N from 1 to 5"},
        {.text = "pizzacab ghost 1\ncar 1\nposes 99999\n", .error = "line 3: expected \"poses N\" with N from 1 to 12000"},
        {.text = header + "1 2 3\n4 5\n", .error = "line 5: a pose is three numbers: x, z and the heading"},
        {.text = header + "1 2 3\n4 5 nan\n", .error = "line 5: a pose is three numbers: x, z and the heading"},
        {.text = header + "1 2 3\n1e9 5 0\n", .error = "line 5: a pose lies off the map"},
        {.text = header + "1 2 3\n", .error = "line 4: 1 poses where 2 were announced"},
        {.text = header + "1 2 3\n1 2 3\n1 2 3\n", .error = "line 6: more poses than the 2 announced"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(GhostTrack::Parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    std::string error;
    // Carriage returns at the line ends are accepted, as are headings outside 0 to 360, unlike a
    // position off the map.
    EXPECT_TRUE(GhostTrack::Parse(header + "1 2 -90\r\n3 4 450\r\n", error)) << error;  // a file saved on another system
}

}  // namespace
