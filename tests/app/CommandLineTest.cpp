/*
 * Feeds command lines to the parser and to whole runs, and checks that a wrong one is refused with
 * exit code 2 and a message naming the mistake. The first test goes through RunProgram and
 * compares all of stderr and stdout, after asking the parser alone whether the run could end. The
 * second stays with the parser and probes the limits of the number options from both sides.
 * Parse() supplies the program name, so its callers pass only the options.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CommandLine.h"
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
    // The first line is valid and the second is not. Since stdout must stay empty, the whole
    // script has to be checked before its first line runs.
    std::ofstream(temp.path() / "bad.script") << "echo started\nfly to the moon\n";
    fs::create_directories(temp.path() / "folder.script");
    struct Case {
        std::vector<std::string> args;
        std::string line;  // all of stderr
    };
    const std::string kNoScript = dir + "/none.script";
    // Mistakes in the options themselves end with "(try --help)"; a bad script line, an unknown
    // setting and an unknown scene do not. The seed 18446744073709551616 is 2^64, one more than an
    // unsigned 64-bit number can hold.
    const Case cases[] = {
        {{"--headless"}, "pizzacab: --headless: needs --script FILE or --demo (try --help)"},
        {{"--headless", "--seed", "3"}, "pizzacab: --headless: needs --script FILE or --demo (try --help)"},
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
        {{"--demo-mode", "9", "--headless", "--demo"}, "pizzacab: --demo-mode: Value 9 not in range 1 to 4 (try --help)"},
        {{"--demo-mode", "2", "--headless"}, "pizzacab: --demo-mode requires --demo (try --help)"},
        {{"--fly", "--headless", "--demo"}, "pizzacab: The following argument was not expected: --fly (try --help)"},
        {{"--headless", "--script", kNoScript}, "pizzacab: --script: File does not exist: " + kNoScript + " (try --help)"},
        {{"--headless", "--script", dir + "/folder.script"},
         "pizzacab: --script: File is actually a directory: " + dir + "/folder.script (try --help)"},
        {{"--headless", "--script", dir + "/bad.script"}, dir + "/bad.script:2: unknown command 'fly'"},
        {{"--headless", "--demo", "--config", dir + "/bad.json"}, "pizzacab: " + dir + "/bad.json: unknown setting \"storeURL\""},
        {{"--headless", "--demo", "--scene", "Nope"},
         "pizzacab: --scene: there is no scene named 'Nope' (Splash, _MainMenu, _GamePlay, LoadScreen, "
         "LoadScreenPressToContinue, BigScene, Demo)"},
    };
    std::ostringstream out, err;
    for (const Case& c : cases) {
        // All cases share one data directory inside the temporary folder, so a single look for
        // prefs.json after the loop covers every run.
        std::vector<std::string> args = {"pizzacab", "--data-dir", dir + "/data"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // Should a check let a demo through, it ends after a second instead of ten minutes.
        if (std::find(args.begin(), args.end(), "--demo") != args.end()) args.insert(args.end(), {"--demo-seconds", "1"});
        SCOPED_TRACE(testing::PrintToString(args));
        // A headless run that nothing ends would never return: the parser must have refused it.
        std::vector<std::string> options(args.begin() + 1, args.end());
        ParsedCommandLine parsed = Parse(options);
        if (parsed.options && parsed.options->headless && !parsed.options->script && !parsed.options->demo) {
            ADD_FAILURE() << "a headless run without a script or a demo was accepted";
            continue;
        }
        EXPECT_EQ(RunProgram(args, out, err), 2);
        // The streams are shared by all cases, so this exact comparison needs RunProgram to start
        // each run with empty ones.
        EXPECT_EQ(err.str(), c.line + "\n");
        EXPECT_EQ(out.str(), "");  // no script line, no demo line
    }
    EXPECT_FALSE(fs::exists(temp.path() / "data" / "prefs.json"));
}

TEST(CommandLineTest, NumbersOutOfRangeOrNotANumberAreRefusedNamingTheOption) {
    struct Case {
        std::string option, value;
    };
    // A NaN compares false with everything, so a check that only asks whether a value is below the
    // minimum or above the maximum would let it through. 1e400 is too large for a double.
    const Case refused[] = {
        {"--dt", "nan"}, {"--dt", "-nan"}, {"--dt", "inf"}, {"--dt", "0"}, {"--dt", "1.5"}, {"--dt", "1e400"},
        {"--dt", "fast"}, {"--demo-seconds", "nan"}, {"--demo-seconds", "0.5"}, {"--demo-seconds", "2e6"},
        {"--seed", "-1"}, {"--seed", "+1"}, {"--seed", "1.5"}, {"--seed", ""},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.option + " " + c.value);
        // The rest of the line is valid, so the option under test is the only reason for a
        // refusal.
        ParsedCommandLine parsed = Parse({"--headless", "--demo", c.option, c.value});
        EXPECT_FALSE(parsed.options);
        EXPECT_EQ(parsed.exitCode, 2);
        EXPECT_NE(parsed.message.find(c.option + ": "), std::string::npos) << parsed.message;
    }
    // Both ends of a range belong to it: 0.0001 and 1 for --dt, 1 and 1e6 for --demo-seconds. A
    // leading plus is fine here, though --seed refuses it.
    const Case accepted[] = {
        {"--dt", "0.0001"}, {"--dt", "1"}, {"--dt", "+0.5"}, {"--demo-seconds", "1"}, {"--demo-seconds", "1e6"},
    };
    for (const Case& c : accepted) {
        SCOPED_TRACE(c.option + " " + c.value);
        ParsedCommandLine parsed = Parse({"--headless", "--demo", c.option, c.value});
        ASSERT_TRUE(parsed.options) << parsed.message;
        EXPECT_DOUBLE_EQ(c.option == "--dt" ? parsed.options->dt : parsed.options->demoSeconds, std::stod(c.value));
    }
    // 2^64 - 1 must arrive digit for digit; read by way of a double it would round up to 2^64.
    ParsedCommandLine largest = Parse({"--headless", "--demo", "--seed", "18446744073709551615"});
    ASSERT_TRUE(largest.options) << largest.message;
    EXPECT_EQ(largest.options->seed, 18446744073709551615u);
}

}  // namespace
