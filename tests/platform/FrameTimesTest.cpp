#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/FrameTimes.h"
#include "support/TempDir.h"

namespace {

// F3's summary covers the last whole second of frames: its frame rate, its worst frame and the
// mean split of a frame between simulation and drawing, renewed once a second.
TEST(FrameTimesTest, TheSummaryIsTheLastWholeSecondOfFrames) {
    FrameTimes times;
    EXPECT_FALSE(times.on());  // nobody asked: the frame loop reads no clock
    times.SetShown(true);
    EXPECT_TRUE(times.on());
    // 49 frames of 20 ms (2 ms simulating, 6 ms drawing, 11 ms showing), then one stutter of
    // 40 ms: one second.
    for (int i = 0; i < 49; ++i) times.Add(0.020, 0.002, 0.006, 0.011);
    EXPECT_EQ(times.summary().framesPerSecond, 0);  // not a whole second yet
    times.Add(0.040, 0.030, 0.008, 0.001);
    FrameTimes::Summary s = times.summary();
    EXPECT_NEAR(s.framesPerSecond, 50 / 1.02, 1e-9);
    EXPECT_NEAR(s.worstMs, 40, 1e-9);
    EXPECT_NEAR(s.simulationMs, (49 * 2 + 30) / 50.0, 1e-9);
    EXPECT_NEAR(s.drawingMs, (49 * 6 + 8) / 50.0, 1e-9);
    EXPECT_NEAR(s.showingMs, (49 * 11 + 1) / 50.0, 1e-9);
    // The next second is its own: the stutter is forgotten once it has passed.
    for (int i = 0; i < 60; ++i) times.Add(1.0 / 60, 0.001, 0.004, 0.010);
    EXPECT_GT(times.summary().serial, s.serial);
    EXPECT_NEAR(times.summary().worstMs, 1000.0 / 60, 1e-9);
    // Hidden and shown again, it starts from a fresh second.
    times.SetShown(false);
    EXPECT_FALSE(times.on());
    times.SetShown(true);
    EXPECT_EQ(times.summary().framesPerSecond, 0);
}

TEST(FrameTimesTest, TheFileHoldsALineForEveryFrame) {
    TempDir temp;
    std::string path = (temp / "times.csv").string(), why;
    FrameTimes times;
    ASSERT_TRUE(times.WriteTo(path, why)) << why;
    EXPECT_TRUE(times.on());
    times.Add(0.0166, 0.004, 0.010, 0.002);
    times.Add(0.0334, 0.020, 0.011, 0.0024);
    times.Add(0.0170, 0.003, 0.012, 0.0015);
    ASSERT_TRUE(times.Close(why)) << why;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(),
              "frame,start_ms,frame_ms,simulation_ms,drawing_ms,showing_ms\n"
              "0,0.000,16.600,4.000,10.000,2.000\n"
              "1,16.600,33.400,20.000,11.000,2.400\n"
              "2,50.000,17.000,3.000,12.000,1.500\n");
}

TEST(FrameTimesTest, AFileThatCannotBeMadeIsSaidWithItsName) {
    TempDir temp;
    std::string path = (temp / "no such folder" / "times.csv").string(), why;
    FrameTimes times;
    EXPECT_FALSE(times.WriteTo(path, why));
    EXPECT_EQ(why, "cannot write " + path + ": No such file or directory");
    EXPECT_FALSE(times.on());
}

}  // namespace
