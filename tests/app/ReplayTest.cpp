#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/ControlsFile.h"
#include "platform/ReplayFile.h"
#include "platform/ui/KeyBindings.h"
#include "support/ChildProcess.h"
#include "support/OffscreenDrivers.h"
#include "support/RunProgram.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// From the splash to the mode panel by keys: the start screen's Play, the panel's ad closed.
const std::string kToTheModePanelByKeys = R"(until scene is _MainMenu within 10
frames 1
key Return tap
frames 1
until ad showing admob:interstitial within 2
until active btn.CloseAd within 4
key Escape tap
frames 1
)";

// Into free roam from the splash by keys alone, as a player without a mouse gets there: the
// start screen's Play, the mode panel's ad closed, free roam's Play; then the first-time hint
// dismissed, a drive with a turn, the pause card with its ad, Restart; and a second go at the
// level, which the game quits in.
const std::string kFreeRoamByKeys = kToTheModePanelByKeys + R"(expect highlighted btn.FreeModeClicked
key Return tap
until scene is _GamePlay within 3
frames 1
key Return tap
frames 1
key Up down
wait 3
key Left down
wait 1
key Left up
wait 2
key Up up
key Escape tap
frames 1
until ad showing engineads:video within 2
until active btn.CloseAd within 8
key Escape tap
frames 1
expect highlighted pauseScreen/btn.Resume
key Down tap
frames 1
expect highlighted pauseScreen/btn.Restart
key Return tap
until scene is _GamePlay within 3
key Up down
wait 2
quit
)";

class ReplayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { UseOffscreenDrivers(); }

    ReplayTest() {
        std::ofstream(dir / "online.json") << R"({"networkReachability": "online"})";
    }

    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    // A scripted run on `data`, headless, on seed 7; its exit code.
    int Record(const std::string& script, const fs::path& data, const std::vector<std::string>& more = {}) {
        std::vector<std::string> args = {"pizzacab", "--headless", "--script", Write("run.script", script), "--data-dir",
                                         data.string(), "--seed", "7", "--config", (dir / "online.json").string()};
        args.insert(args.end(), more.begin(), more.end());
        return RunProgram(args, out, err);
    }
    int Replay(const std::string& file, const std::vector<std::string>& more = {}) {
        std::vector<std::string> args = {"pizzacab", "--headless", "--replay", file};
        args.insert(args.end(), more.begin(), more.end());
        return RunProgram(args, out, err);
    }
    static std::vector<std::string> ReplaysIn(const fs::path& data) {
        std::vector<std::string> files;
        if (!fs::is_directory(data / "replays")) return files;
        for (const auto& e : fs::directory_iterator(data / "replays")) files.push_back(e.path().string());
        std::sort(files.begin(), files.end());
        return files;
    }
    static std::string Bytes(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempDir dir;
    std::ostringstream out, err;
};

TEST_F(ReplayTest, AScriptedLevelReplaysToTheSameProgressAndLog) {
    testing::internal::CaptureStderr();
    int recorded = Record(kFreeRoamByKeys, dir / "data");
    std::string recordedLog = testing::internal::GetCapturedStderr();
    ASSERT_EQ(recorded, 0) << err.str();
    // The first go, ended by Restart, and the second, ended by quitting.
    std::vector<std::string> files = ReplaysIn(dir / "data");
    ASSERT_EQ(files.size(), 2u) << recordedLog;
    std::map<std::string, std::string> byEnd;
    for (const std::string& f : files) {
        EXPECT_EQ(fs::path(f).filename().string().rfind("free-1-", 0), 0u) << f;
        byEnd[DecodeReplay(Bytes(f), f).ending.how] = f;
    }
    ASSERT_EQ(byEnd.count("scene LoadScreen"), 1u);
    ASSERT_EQ(byEnd.count("quit"), 1u);

    for (const auto& [how, file] : byEnd) {
        testing::internal::CaptureStderr();
        int replayed = Replay(file);
        std::string replayLog = testing::internal::GetCapturedStderr();
        EXPECT_EQ(replayed, 0) << err.str();
        EXPECT_NE(out.str().find("ended as recorded (" + how + ")"), std::string::npos) << out.str();
        // The log shown is the level's, line for line as the recorded run wrote it, up to the
        // line that said where the recording went.
        if (how == "scene LoadScreen") {
            EXPECT_NE(replayLog.find("EngineAds: showing video"), std::string::npos) << replayLog;
        }
        std::string level = replayLog + "[info] Replays: free 1 recorded in " + file;
        EXPECT_NE(recordedLog.find(level), std::string::npos) << "replayed:\n" << replayLog << "recorded:\n" << recordedLog;
    }

    // A script's checks see the replayed game as it goes.
    const std::string first = byEnd["scene LoadScreen"];
    EXPECT_EQ(Replay(first, {"--script", Write("checks.script", "expect pref HintSeenFreeMode absent\n"
                                                                  "until pref HintSeenFreeMode is 1 within 2\n"
                                                                  "expect scene is _GamePlay\n"
                                                                  "until active pauseScreen within 20\n")}),
              0)
        << err.str();
    EXPECT_EQ(Replay(first, {"--script", Write("checks.script", "wait 4\nexpect pref Total_Coins is 99999\n")}), 1);
    EXPECT_NE(err.str().find("checks.script:2: expect pref Total_Coins is 99999: expected "), std::string::npos) << err.str();
    // Only checks: the recorded input is the replay's.
    EXPECT_EQ(Replay(first, {"--script", Write("checks.script", "key Up down\n")}), 1);
    EXPECT_NE(err.str().find("expected a command that checks, got one that acts on a replay"), std::string::npos);
    EXPECT_EQ(Replay(first, {"--script", Write("checks.script", "wait 100\n")}), 1);
    EXPECT_NE(err.str().find("the replay ended before the script did"), std::string::npos);
}

TEST_F(ReplayTest, AReplayThatPlaysOtherwiseSaysSo) {
    ASSERT_EQ(Record(kFreeRoamByKeys, dir / "data"), 0) << err.str();
    std::vector<std::string> files = ReplaysIn(dir / "data");
    ASSERT_EQ(files.size(), 2u);
    if (DecodeReplay(Bytes(files[0]), files[0]).ending.how != "scene LoadScreen") std::swap(files[0], files[1]);
    // The same run but for the turn: the taxi drives straight on, and the replay ends with it
    // elsewhere than the recorded one.
    ::Replay altered = DecodeReplay(Bytes(files[0]), files[0]);
    ReplayFrameStream frames;
    int turns = 0;
    for (auto& f : altered.frames) {
        turns += static_cast<int>(std::erase_if(f.fed, [](const Input::Fed& fed) { return fed.name == "Left"; }));
        frames.Add(f.step, f.fed);
    }
    ASSERT_EQ(turns, 2);
    std::string file = (dir / "altered.pzreplay").string();
    std::ofstream(file, std::ios::binary) << EncodeReplay(altered, frames);
    EXPECT_EQ(Replay(file), 1);
    EXPECT_NE(err.str().find("replay: " + file + ": free 1 went another way than recorded: where things stood at its end ("),
              std::string::npos)
        << err.str();
}

TEST_F(ReplayTest, AWindowedRunAtTheClocksPaceReplaysHeadless) {
    // A player at the window: the frame steps are the wall clock's, and the keys come as SDL
    // events while the game runs.
    std::thread player([] {
        while (!SDL_WasInit(SDL_INIT_VIDEO)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        auto key = [](SDL_Keycode code, bool down) {
            SDL_Event e{};
            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.keysym.sym = code;
            SDL_PushEvent(&e);
        };
        auto hold = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
        key(SDLK_RETURN, true);  // the hint
        key(SDLK_RETURN, false);
        hold(100);
        key(SDLK_UP, true);
        hold(700);
        key(SDLK_RIGHT, true);
        hold(300);
        key(SDLK_RIGHT, false);
        hold(400);
        key(SDLK_UP, false);
        key(SDLK_ESCAPE, true);
        key(SDLK_ESCAPE, false);
        hold(200);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    int played = RunProgram({"pizzacab", "--data-dir", (dir / "data").string(), "--scene", "_GamePlay", "--config",
                             (dir / "online.json").string()},
                            out, err);
    player.join();
    ASSERT_EQ(played, 0) << err.str();
    std::vector<std::string> files = ReplaysIn(dir / "data");
    ASSERT_EQ(files.size(), 1u);
    ::Replay recorded = DecodeReplay(Bytes(files[0]), files[0]);
    std::set<double> steps;
    std::size_t inputs = 0;
    for (const auto& f : recorded.frames) {
        steps.insert(f.step);
        inputs += f.fed.size();
    }
    EXPECT_GT(steps.size(), 2u);  // the clock's steps, not a fixed one
    EXPECT_GE(inputs, 8u);
    EXPECT_EQ(Replay(files[0]), 0) << err.str();
    EXPECT_NE(out.str().find("ended as recorded"), std::string::npos) << out.str();
}

// A player who drives with J plays again with J: the replay (which has no data directory) takes
// the bindings the run started with from the recording, not the defaults, under which J does
// nothing and the taxi would stand.
TEST_F(ReplayTest, AReplayDrivesWithTheKeyBindingsItsRunStartedWith) {
    fs::create_directories(dir / "data");
    KeyBindings keys;
    ASSERT_NE(keys.Bind(DrivingAction::Accelerate, 0, "J").kind, KeyBindings::Outcome::Kind::Refused);
    ASSERT_EQ(ControlsFile(dir / "data").Write(keys), "");
    std::string script = kFreeRoamByKeys;
    for (const char* held : {"down", "up"}) {
        for (std::size_t at; (at = script.find(std::string("key Up ") + held)) != std::string::npos;) {
            script.replace(at, 6, "key J");
        }
    }
    ASSERT_EQ(Record(script, dir / "data"), 0) << err.str();
    std::vector<std::string> files = ReplaysIn(dir / "data");
    ASSERT_EQ(files.size(), 2u);
    for (const std::string& f : files) EXPECT_EQ(Replay(f), 0) << f << "\n" << err.str();
}

// The ghost is drawn only: a mission played beside the ghost of its best run replays as recorded,
// though the replay (which has no data directory) has no ghost to show.
TEST_F(ReplayTest, ALevelPlayedBesideItsGhostReplaysAsRecorded) {
    fs::create_directories(dir / "data" / "replays");
    std::ofstream(dir / "data" / "replays" / "best-mission-1.ghost") << "pizzacab ghost 1\ncar 2\nposes 3\n"
                                                                       "0 0 0\n5 0 0\n10 0 0\n";
    // Into the first mission by keys: Play, the mode panel's ad closed, Missions, mission 1; its
    // call heard out, then a drive.
    ASSERT_EQ(Record(kToTheModePanelByKeys + R"(key Right tap
frames 1
key Right tap
frames 1
expect highlighted btn.MissionModeClicked
key Return tap
frames 30
expect highlighted btn.MissionsPlayLevel.1
key Return tap
until scene is _GamePlay within 5
until active ghost within 1
frames 1
key Return tap
key Up down
wait 2
quit
)",
                     dir / "data"),
              0)
        << err.str();
    std::vector<std::string> files = ReplaysIn(dir / "data");
    ASSERT_EQ(files.size(), 2u);  // the ghost, and the mission's recording
    EXPECT_EQ(Replay(files[1]), 0) << err.str();
    EXPECT_NE(out.str().find("mission 1 played"), std::string::npos) << out.str();
}

TEST_F(ReplayTest, DamagedOtherFormatAndOtherRulesAreRefusedWithOneLine) {
    ASSERT_EQ(Record("until scene is _GamePlay\nwait 1\nquit\n", dir / "data", {"--scene", "_GamePlay"}), 0);
    std::vector<std::string> files = ReplaysIn(dir / "data");
    ASSERT_EQ(files.size(), 1u);
    std::string good = Bytes(files[0]);
    ::Replay otherRules = DecodeReplay(good, files[0]);
    otherRules.rules = "0000000000000000";
    ReplayFrameStream frames;
    for (const auto& f : otherRules.frames) frames.Add(f.step, f.fed);
    std::string otherFormat = good;
    otherFormat[8] = 7;
    struct Case {
        const char* name;
        std::string bytes;
        std::string says;
    } cases[] = {
        {"cut short", good.substr(0, good.size() / 2), ": the replay is damaged (its checksum does not match: cut short or altered)"},
        {"another format", otherFormat, ": a replay of format 7; this game plays format 1 only"},
        {"other rules", EncodeReplay(otherRules, frames), ": recorded by pizzacab "},
    };
    for (const Case& c : cases) {
        std::string file = (dir / "refused.pzreplay").string();
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        EXPECT_EQ(Replay(file), 2) << c.name;
        std::string line = err.str();
        EXPECT_EQ(line.rfind("pizzacab: " + file + c.says, 0), 0u) << c.name << ": " << line;
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << c.name << ": " << line;
        EXPECT_TRUE(out.str().empty()) << c.name;
    }
}

TEST_F(ReplayTest, ALevelAScriptActedOnIsNotKeptWithOneLine) {
    struct Case {
        const char* command;
    } cases[] = {{"autopilot on"}, {"click btn.Pause"}, {"set pref Total_Coins 5"}, {"teleport tag:Player"}};
    for (const Case& c : cases) {
        fs::path data = dir / ("data-" + std::to_string(&c - cases));
        testing::internal::CaptureStderr();
        Record(std::string("until scene is _GamePlay\nframes 2\n") + c.command + "\nwait 1\nquit\n", data,
               {"--scene", "_GamePlay"});
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(ReplaysIn(data).empty()) << c.command;
        std::string line = std::string("[info] Replays: free 1 is not kept: the script acted on the game directly (") +
                           c.command + " (" + (dir / "run.script").string() + ":3))";
        EXPECT_NE(log.find(line), std::string::npos) << c.command << "\n" << log;
    }
}

TEST_F(ReplayTest, NeitherADemoNorAReplayRecords) {
    ASSERT_EQ(RunProgram({"pizzacab", "--headless", "--demo", "--demo-mode", "2", "--demo-seconds", "40", "--seed", "3",
                          "--data-dir", (dir / "demo").string()},
                         out, err),
              0);
    EXPECT_TRUE(fs::exists(dir / "demo"));
    EXPECT_FALSE(fs::exists(dir / "demo" / "replays"));

    ASSERT_EQ(Record("until scene is _GamePlay\nwait 1\nquit\n", dir / "data", {"--scene", "_GamePlay"}), 0);
    std::vector<std::string> files = ReplaysIn(dir / "data");
    ASSERT_EQ(files.size(), 1u);
    // A replay keeps nothing: no progress, no recording, wherever the data directory would be.
    ScopedEnv data("XDG_DATA_HOME", (dir / "xdg").string());
    EXPECT_EQ(Replay(files[0]), 0) << err.str();
    EXPECT_FALSE(fs::exists(dir / "xdg"));
    EXPECT_EQ(ReplaysIn(dir / "data"), files);
}

// A stutter seen in a replay is reported with numbers as in play: --frame-times writes a line
// for each frame of the level the replay plays.
TEST_F(ReplayTest, AReplayWritesTheFrameTimesOfItsLevel) {
    ASSERT_EQ(Record("until scene is _GamePlay\nwait 1\nquit\n", dir / "data", {"--scene", "_GamePlay"}), 0) << err.str();
    std::vector<std::string> files = ReplaysIn(dir / "data");
    ASSERT_EQ(files.size(), 1u);
    ::Replay recorded = DecodeReplay(Bytes(files[0]), files[0]);
    std::string times = (dir / "times.csv").string();
    ASSERT_EQ(Replay(files[0], {"--frame-times", times}), 0) << err.str();
    std::ifstream in(times);
    std::string line;
    std::size_t lines = 0;
    while (std::getline(in, line)) ++lines;
    EXPECT_EQ(lines, 1 + recorded.frames.size() - recorded.levelFrame);  // the header, then a frame a line
}

TEST_F(ReplayTest, AGameKilledMidLevelLeavesTheEarlierRecordingsWhole) {
    ASSERT_EQ(Record("until scene is _GamePlay\nwait 1\nquit\n", dir / "data", {"--scene", "_GamePlay"}), 0);
    std::vector<std::string> before = ReplaysIn(dir / "data");
    ASSERT_EQ(before.size(), 1u);
    std::string kept = Bytes(before[0]);
    // The second game is killed (SIGALRM, whose default ends the process at once) in the middle
    // of a level that would run for a day.
    std::string script = Write("long.script", "until scene is _GamePlay\nkey Up down\nwait 86400\n");
    std::string data = (dir / "data").string(), config = (dir / "online.json").string();
    ChildRun run = RunInChild(
        [&](int) {
            std::ostringstream o, e;
            return RunProgram({"pizzacab", "--headless", "--script", script, "--data-dir", data, "--scene", "_GamePlay",
                               "--config", config},
                              o, e);
        },
        3);
    ASSERT_FALSE(run.finished);
    EXPECT_EQ(run.signal, SIGALRM);
    EXPECT_EQ(ReplaysIn(dir / "data"), before);  // no new file, no half-written one beside it
    EXPECT_EQ(Bytes(before[0]), kept);
    EXPECT_EQ(Replay(before[0]), 0) << err.str();
}

}  // namespace
