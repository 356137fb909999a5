#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/Game.h"
#include "support/OffscreenDrivers.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace {

// Every way of running the game plays the same frame loop: a script or the demo in a window
// (SDL's offscreen driver) must step, stop and report exactly as its headless twin does.
class FrameLoopTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        UseOffscreenDrivers();
    }

    int Run(bool headless, std::vector<std::string> args) {
        args.insert(args.begin(), {"pizzacab", "--data-dir", (temp / "data").string(), "--seed", "3"});
        if (headless) {
            args.push_back("--headless");
        } else {
            args.insert(args.end(), {"--size", "640x360"});
        }
        return RunProgram(args, out, err);
    }

    int RunScript(bool headless, const std::string& script) { return RunScriptWith(headless, script, {}); }
    int RunScriptWith(bool headless, const std::string& script, std::vector<std::string> more) {
        std::string file = (temp / "test.script").string();
        std::ofstream(file) << script;
        std::vector<std::string> args{"--script", file, "--scene", "Demo", "--dt", "0.5"};
        args.insert(args.end(), more.begin(), more.end());
        return Run(headless, args);
    }

    TempDir temp;
    std::ostringstream out, err;
};

// The lines a script run printed, without the engine's log lines that a window adds.
std::string FailureLines(const std::string& err) {
    std::istringstream in(err);
    std::string line, kept;
    while (std::getline(in, line)) {
        if (!line.starts_with("[")) kept += line + "\n";
    }
    return kept;
}

TEST_F(FrameLoopTest, AScriptStepsAndStopsTheSameInAWindowAsHeadless) {
    struct Case {
        const char* what;
        std::string script;
        int exitCode;
        std::string failures;  // each line after "test.script:"
    };
    const Case cases[] = {
        // Four frames of half a second are two seconds of game time, whatever the wall clock says.
        {"fixed step",
         "frames 4\n"
         "expect text clockText is \"Ticks: 2\"\n"
         "until text clockText is \"Ticks: 4\" within 1\n",
         1, "3: until text clockText is \"Ticks: 4\" within 1: expected text \"Ticks: 4\" within 1 s, got \"Ticks: 3\"\n"},
        // The game quits at the end of the frame after the click: the wait fails with what it saw
        // before that frame (the clock ticks in it), and what follows fails without a frame.
        {"the game quits",
         "frames 1\n"
         "click btn.Quit\n"
         "until text clockText is \"Ticks: 9\" within 5\n"
         "echo after\n",
         1,
         "3: until text clockText is \"Ticks: 9\" within 5: expected text \"Ticks: 9\" within 5 s, got \"Ticks: 0\"\n"
         "4: echo after: expected a running game, got one that had quit\n"},
        {"the script quits", "frames 1\nquit\necho after\n", 0, ""},
    };
    for (const Case& c : cases) {
        for (bool headless : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (headless ? ", headless" : ", windowed"));
            EXPECT_EQ(RunScript(headless, c.script), c.exitCode) << err.str();
            std::string expected;
            std::istringstream lines(c.failures);
            for (std::string line; std::getline(lines, line);) expected += (temp / "test.script").string() + ":" + line + "\n";
            EXPECT_EQ(FailureLines(err.str()), expected);
            EXPECT_EQ(out.str(), "");
        }
    }
}

TEST_F(FrameLoopTest, TheDemoStopsOnTheFirstFrameAtItsSecondsAndCountsTheEventsItPrinted) {
    struct Case {
        bool headless;
        std::string seconds, step;  // steps that add up exactly, so the run ends at its seconds
        int leastEvents;
    };
    // A minute and a half of free roam on seed 3 has the taxi pick up its first passenger; the
    // windowed run is short, as each of its frames is drawn.
    const Case cases[] = {{true, "90", "0.015625", 1}, {false, "5", "0.25", 0}};
    const std::regex event(R"(\s+\d+\.\d s  .*)");
    const std::regex summary(R"(demo: (\d+) events in ([0-9.]+) s of play, \d+ s of play a second)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headless ? "headless" : "windowed");
        ASSERT_EQ(Run(c.headless, {"--demo", "--demo-seconds", c.seconds, "--dt", c.step}), 0) << err.str();
        // One line per event, then the summary as the last line.
        std::istringstream lines(out.str());
        int events = 0;
        std::string line;
        while (std::getline(lines, line) && std::regex_match(line, event)) ++events;
        std::smatch found;
        ASSERT_TRUE(std::regex_match(line, found, summary)) << out.str();
        EXPECT_EQ(std::stoi(found[1]), events);
        EXPECT_GE(events, c.leastEvents);
        EXPECT_EQ(found[2], c.seconds);
        EXPECT_FALSE(std::getline(lines, line)) << "after the summary: " << line;
    }
}

// --frame-times writes a line for every frame the loop played, in a window and headless alike;
// headless there is nothing to draw or show. A file that cannot be made stops the start, named.
TEST_F(FrameLoopTest, FrameTimesGoToTheFileALineAFrame) {
    for (bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "windowed");
        std::string file = (temp / "times.csv").string();
        ASSERT_EQ(RunScriptWith(headless, "frames 6\nquit\n", {"--frame-times", file}), 0) << err.str();
        std::ifstream in(file);
        std::string line;
        ASSERT_TRUE(std::getline(in, line));
        EXPECT_EQ(line, "frame,start_ms,frame_ms,simulation_ms,drawing_ms,showing_ms");
        int frames = 0;
        const std::regex row(R"((\d+),(\d+\.\d{3}),(\d+\.\d{3}),(\d+\.\d{3}),(\d+\.\d{3}),(\d+\.\d{3}))");
        while (std::getline(in, line)) {
            std::smatch m;
            ASSERT_TRUE(std::regex_match(line, m, row)) << line;
            EXPECT_EQ(std::stoi(m[1]), frames++);
            double frame = std::stod(m[3]), parts = std::stod(m[4]) + std::stod(m[5]) + std::stod(m[6]);
            EXPECT_GE(frame + 0.002, parts) << line;  // the parts within the whole, to the rounding
            if (headless) {
                EXPECT_EQ(m[5], "0.000");
                EXPECT_EQ(m[6], "0.000");
            }
        }
        EXPECT_EQ(frames, 6);
    }
    std::string bad = (temp / "missing" / "times.csv").string();
    EXPECT_EQ(RunScriptWith(true, "frames 1\n", {"--frame-times", bad}), 2);
    EXPECT_EQ(err.str(), "pizzacab: --frame-times: cannot write " + bad + ": No such file or directory\n");
    EXPECT_EQ(out.str(), "");
}

}  // namespace
