#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "app/CommandLine.h"
#include "support/ChildProcess.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The argv entries point into the strings of args, so they are taken only after the insert, which
// may move those strings, and they are good only until this function returns.
ParsedCommandLine Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "pizzacab");
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Every mistake at the start is one line on stderr that names what was wrong, the exit code is
// 2, and nothing runs: no script line, no demo, no window.
TEST(CommandLineTest, EachStartUpMistakeIsOneLineNamingTheOptionAndTheValue) {
    TempDir temp;
    const std::string dir = temp.path().string();
    std::ofstream(temp.path() / "bad.json") << R"({"storeURL": "x"})";
    // Read as it is, it would hold every web request to a limit of 1 ms.
    std::ofstream(temp.path() / "range.json") << "{\n  \"webTimeoutSeconds\": 1e300\n}\n";
    std::ofstream(temp.path() / "bad.script") << "echo started\nfly to the moon\n";
    std::ofstream(temp.path() / "mode.script") << "echo started\nset mode 9\n";
    fs::create_directories(temp.path() / "folder.script");
    struct Case {
        std::vector<std::string> args;
        std::string line;  // all of stderr
    };
    const std::string kNoScript = dir + "/none.script";
    const Case cases[] = {
        {{"--headless"}, "pizzacab: --headless: needs --script FILE, --demo or --replay FILE (try --help)"},
        {{"--headless", "--seed", "3"}, "pizzacab: --headless: needs --script FILE, --demo or --replay FILE (try --help)"},
        // A replay plays with its own seed, steps, first scene and settings.
        {{"--replay", dir + "/bad.json", "--seed", "3"}, "pizzacab: --seed: a replay plays with the recorded run's own (try --help)"},
        {{"--replay", dir + "/bad.json", "--dt", "0.5"}, "pizzacab: --dt: a replay plays with the recorded run's own (try --help)"},
        {{"--replay", dir + "/bad.json", "--demo"}, "pizzacab: --demo: a replay plays with the recorded run's own (try --help)"},
        {{"--replay", dir + "/bad.json", "--config", dir + "/bad.json"},
         "pizzacab: --config: a replay plays with the recorded run's own (try --help)"},
        {{"--headless", "--replay", dir + "/bad.json"}, "pizzacab: " + dir + "/bad.json: not a pizzacab replay"},
        {{"--seed", "-3", "--headless", "--demo"},
         "pizzacab: --seed: Value -3 is not a whole number from 0 to 18446744073709551615 (try --help)"},
        {{"--seed", "seven", "--headless", "--demo"},
         "pizzacab: --seed: Value seven is not a whole number from 0 to 18446744073709551615 (try --help)"},
        {{"--seed", "18446744073709551616", "--headless", "--demo"},
         "pizzacab: --seed: Value 18446744073709551616 is not a whole number from 0 to 18446744073709551615 (try --help)"},
        {{"--dt", "-0.5", "--headless", "--demo"}, "pizzacab: --dt: Value -0.5 is not a number in [0.0001 - 1] (try --help)"},
        {{"--dt", "fast", "--headless", "--demo"}, "pizzacab: --dt: Value fast is not a number in [0.0001 - 1] (try --help)"},
        {{"--size", "640", "--headless", "--demo"},
         "pizzacab: --size: Value 640 is not WxH, two whole numbers from 100 to 99999 (try --help)"},
        {{"--size", "640x-360", "--headless", "--demo"},
         "pizzacab: --size: Value 640x-360 is not WxH, two whole numbers from 100 to 99999 (try --help)"},
        // A leading zero does not make a side below the minimum pass, nor is an empty size passed over.
        {{"--size", "099x099", "--headless", "--demo"},
         "pizzacab: --size: Value 099x099 is not WxH, two whole numbers from 100 to 99999 (try --help)"},
        {{"--size", "", "--headless", "--demo"},
         "pizzacab: --size: Value \"\" is not WxH, two whole numbers from 100 to 99999 (try --help)"},
        {{"--size", "1280x99", "--headless", "--demo"},
         "pizzacab: --size: Value 1280x99 is not WxH, two whole numbers from 100 to 99999 (try --help)"},
        {{"--size", "100000x720", "--headless", "--demo"},
         "pizzacab: --size: Value 100000x720 is not WxH, two whole numbers from 100 to 99999 (try --help)"},
        {{"--size", "+640x360", "--headless", "--demo"},
         "pizzacab: --size: Value +640x360 is not WxH, two whole numbers from 100 to 99999 (try --help)"},
        {{"--demo-mode", "9", "--headless", "--demo"}, "pizzacab: --demo-mode: Value 9 not in range 1 to 4 (try --help)"},
        {{"--demo-mode", "2", "--headless"}, "pizzacab: --demo-mode requires --demo (try --help)"},
        {{"--fly", "--headless", "--demo"}, "pizzacab: The following argument was not expected: --fly (try --help)"},
        {{"--headless", "--script", kNoScript}, "pizzacab: --script: File does not exist: " + kNoScript + " (try --help)"},
        {{"--headless", "--script", dir + "/folder.script"},
         "pizzacab: --script: File is actually a directory: " + dir + "/folder.script (try --help)"},
        {{"--headless", "--script", dir + "/bad.script"}, dir + "/bad.script:2: unknown command 'fly'"},
        {{"--headless", "--script", dir + "/mode.script"},
         dir + "/mode.script:2: the mode must be from 1 to 4 (1 free roam, 2 test, 3 career, 4 mission), got 9"},
        {{"--headless", "--demo", "--config", dir + "/folder.script"},
         "pizzacab: --config: File is actually a directory: " + dir + "/folder.script (try --help)"},
        {{"--headless", "--demo", "--config", dir + "/bad.json"}, "pizzacab: " + dir + "/bad.json:1: unknown setting \"storeURL\""},
        {{"--headless", "--demo", "--config", dir + "/range.json"},
         "pizzacab: " + dir +
             "/range.json:2: setting \"webTimeoutSeconds\" must be a number from 0.001 to 3600, not 1e+300"},
        {{"--headless", "--demo", "--scene", "Nope"},
         "pizzacab: --scene: there is no scene named 'Nope' (Splash, _MainMenu, _GamePlay, LoadScreen, "
         "LoadScreenPressToContinue, BigScene, Demo)"},
    };
    std::ostringstream out, err;
    for (const Case& c : cases) {
        std::vector<std::string> args = {"pizzacab", "--data-dir", dir + "/data"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // Should a check let a demo through, it ends after a second instead of ten minutes.
        if (std::find(args.begin(), args.end(), "--demo") != args.end()) args.insert(args.end(), {"--demo-seconds", "1"});
        SCOPED_TRACE(testing::PrintToString(args));
        // A headless run that nothing ends would never return: the parser must have refused it.
        std::vector<std::string> options(args.begin() + 1, args.end());
        ParsedCommandLine parsed = Parse(options);
        if (parsed.options && parsed.options->headless && !parsed.options->script && !parsed.options->demo &&
            !parsed.options->replay) {
            ADD_FAILURE() << "a headless run without a script or a demo was accepted";
            continue;
        }
        EXPECT_EQ(RunProgram(args, out, err), 2);
        EXPECT_EQ(err.str(), c.line + "\n");
        EXPECT_EQ(out.str(), "");  // no script line, no demo line
    }
    EXPECT_FALSE(fs::exists(temp.path() / "data" / "prefs.json"));
}

TEST(CommandLineTest, NumbersOutOfRangeOrNotANumberAreRefusedNamingTheOption) {
    struct Case {
        std::string option, value;
    };
    const Case refused[] = {
        {"--dt", "nan"}, {"--dt", "-nan"}, {"--dt", "inf"}, {"--dt", "0"}, {"--dt", "1.5"}, {"--dt", "1e400"},
        {"--dt", "fast"}, {"--demo-seconds", "nan"}, {"--demo-seconds", "0.5"}, {"--demo-seconds", "2e6"},
        {"--seed", "-1"}, {"--seed", "+1"}, {"--seed", "1.5"}, {"--seed", ""},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.option + " " + c.value);
        ParsedCommandLine parsed = Parse({"--headless", "--demo", c.option, c.value});
        EXPECT_FALSE(parsed.options);
        EXPECT_EQ(parsed.exitCode, 2);
        EXPECT_NE(parsed.message.find(c.option + ": "), std::string::npos) << parsed.message;
    }
    const Case accepted[] = {
        {"--dt", "0.0001"}, {"--dt", "1"}, {"--dt", "+0.5"}, {"--demo-seconds", "1"}, {"--demo-seconds", "1e6"},
    };
    for (const Case& c : accepted) {
        SCOPED_TRACE(c.option + " " + c.value);
        ParsedCommandLine parsed = Parse({"--headless", "--demo", c.option, c.value});
        ASSERT_TRUE(parsed.options) << parsed.message;
        EXPECT_DOUBLE_EQ(c.option == "--dt" ? parsed.options->dt : parsed.options->demoSeconds, std::stod(c.value));
    }
    ParsedCommandLine largest = Parse({"--headless", "--demo", "--seed", "18446744073709551615"});
    ASSERT_TRUE(largest.options) << largest.message;
    EXPECT_EQ(largest.options->seed, 18446744073709551615u);
    ParsedCommandLine sides = Parse({"--headless", "--demo", "--size", "100x99999"});
    ASSERT_TRUE(sides.options) << sides.message;
    EXPECT_EQ(sides.options->width, 100);
    EXPECT_EQ(sides.options->height, 99999);
}

// What the start reads from files it did not write: the settings, the script and the city (from
// the assets folder, PIZZACAB_ASSETS). Each is read only when it is a regular file of at most a
// megabyte, so that a FIFO cannot stall the start nor /dev/zero fill the memory; anything else is
// one line naming the file and why, exit 2, and nothing plays. Each case runs the whole program in
// a child process with its output gathered, under a time and memory limit: a reader that waits on
// the FIFO or reads /dev/zero to its end fails the case in seconds instead of hanging the suite.
TEST(CommandLineTest, AFileTheStartReadsIsReadOnlyWhenItIsASmallRegularFile) {
    TempDir temp;
    const fs::path dir = temp.path();
    std::ofstream(dir / "good.script") << "echo played\n";
    std::ofstream(dir / "good.json") << "{}";
    // A copy of the assets with the city file in question put in place of the town.
    fs::copy(PIZZACAB_ASSETS_DIR, dir / "assets", fs::copy_options::recursive);
    const fs::path city = dir / "assets" / "city" / "city.txt";
    const std::string town = [&] {
        std::ifstream in(city);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    enum class Reader { kConfig, kScript, kCity };
    enum class Kind { kFifo, kZero, kFolder, kLarge, kNulAfterJson, kBadLine };
    struct Case {
        Reader reader;
        Kind kind;
        std::string why;  // the error line, after the file's name
    };
    const Case cases[] = {
        {Reader::kConfig, Kind::kFifo, " is a FIFO, not a regular file"},
        {Reader::kConfig, Kind::kZero, " is a character device, not a regular file"},
        {Reader::kConfig, Kind::kLarge, " holds 1048577 bytes or more, past the 1048576 that are read"},
        {Reader::kConfig, Kind::kNulAfterJson, ":2: a NUL byte at byte 4, which no JSON text holds"},
        {Reader::kScript, Kind::kFifo, " is a FIFO, not a regular file"},
        {Reader::kScript, Kind::kZero, " is a character device, not a regular file"},
        {Reader::kScript, Kind::kLarge, " holds 1048577 bytes or more, past the 1048576 that are read"},
        {Reader::kCity, Kind::kFifo, " is a FIFO, not a regular file"},
        {Reader::kCity, Kind::kZero, " is a character device, not a regular file"},
        {Reader::kCity, Kind::kFolder, " is a folder, not a regular file"},
        {Reader::kCity, Kind::kLarge, " holds 1048577 bytes or more, past the 1048576 that are read"},
        {Reader::kCity, Kind::kBadLine, ":3: 'grid' wants 2 values, got 1"},
    };
    for (const Case& c : cases) {
        const fs::path file = c.reader == Reader::kConfig ? dir / "settings.json"
                              : c.reader == Reader::kScript ? dir / "run.script"
                                                            : city;
        fs::remove_all(file);
        switch (c.kind) {
            case Kind::kFifo: ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); break;
            case Kind::kZero: fs::create_symlink("/dev/zero", file); break;
            case Kind::kFolder: fs::create_directory(file); break;
            case Kind::kLarge:
                std::ofstream(file) << "{}";
                fs::resize_file(file, (1 << 20) + 1);
                break;
            case Kind::kNulAfterJson: std::ofstream(file) << "{\n}" << '\0' << "\"gameName\": 7}"; break;
            case Kind::kBadLine: {
                std::string broken = town;
                broken.replace(broken.find("grid "), 0, "grid 4\n");
                std::ofstream(file) << broken;
                break;
            }
        }
        std::vector<std::string> args = {"pizzacab", "--headless", "--data-dir", (dir / "data").string(), "--seed", "1"};
        if (c.reader == Reader::kConfig) args.insert(args.end(), {"--config", file.string()});
        if (c.reader == Reader::kCity) {
            args.insert(args.end(), {"--demo", "--demo-seconds", "1"});
        } else {
            args.insert(args.end(), {"--script", c.reader == Reader::kScript ? file.string() : (dir / "good.script").string()});
        }
        SCOPED_TRACE(testing::PrintToString(args));
        ChildRun run = RunInChild([&](int report) {
            ::dup2(report, 1);
            ::dup2(report, 2);
            ::setenv("PIZZACAB_ASSETS", (dir / "assets").c_str(), 1);
            std::vector<const char*> argv;
            for (const std::string& a : args) argv.push_back(a.c_str());
            int code = RunGame(static_cast<int>(argv.size()), argv.data(), std::cout, std::cerr);
            std::cout.flush();
            std::cerr.flush();
            return code;
        });
        EXPECT_TRUE(run.finished) << "ended by signal " << run.signal << " (SIGALRM: it waited or read on), after:\n"
                                  << run.report;
        EXPECT_EQ(run.exitCode, 2) << run.report;
        // The ad networks' sandboxes say they started before the city is read; any other line
        // (a script's echo, the demo's summary) would be the game playing on.
        std::string rest;
        std::istringstream lines(run.report);
        for (std::string line; std::getline(lines, line);) {
            if (!line.starts_with("[info] ")) rest += line + "\n";
        }
        std::string line = (c.reader == Reader::kConfig ? "pizzacab: " : "") + file.string() + c.why;
        if (c.reader == Reader::kCity) line = "[error] scene '_GamePlay' cannot be loaded: " + line;
        EXPECT_EQ(rest, line + "\n");
        fs::remove_all(file);
        if (c.reader == Reader::kCity) std::ofstream(city) << town;
    }
    EXPECT_FALSE(fs::exists(dir / "data" / "prefs.json"));
}

}  // namespace
