// Where the game keeps its saves, and what a run says when it cannot keep them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"
#include "support/ChildProcess.h"
#include "support/OffscreenDrivers.h"
#include "support/RunProgram.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class SaveLocationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        UseOffscreenDrivers();
    }

    // Plays a script on the demo scene that changes a pref, headless or in a window.
    int Run(bool headless, std::vector<std::string> extra) {
        std::vector<std::string> args = {"pizzacab", "--script", Script().string(), "--seed", "3", "--scene", "Demo",
                                         "--size", "640x360"};
        if (headless) args.push_back("--headless");
        args.insert(args.end(), extra.begin(), extra.end());
        return RunProgram(args, out, err);
    }
    // Written on the first call and reused afterwards. The full-disk case depends on that, because
    // its child process could not write the script under a file size limit of zero.
    fs::path Script() const {
        fs::path file = temp / "changes.script";
        if (!fs::exists(file)) std::ofstream(file) << "click btn.AddPoint\nexpect pref DemoPoints is 1\nframes 2\n";
        return file;
    }

    TempDir temp;
    std::ostringstream out, err;
};

// The order is --data-dir, then an absolute XDG_DATA_HOME, then .local/share under an absolute
// HOME, and otherwise no directory at all. The folder pizzacab is added to the two found through
// the environment, while --data-dir is taken as given, even when relative.
TEST_F(SaveLocationTest, DataDirectoryNeverFallsBackToTheCurrentDirectory) {
    using Env = std::optional<std::string>;
    struct Case {
        // An empty optional means the variable is unset, which is a different case from one set to
        // an empty string; both must be passed over.
        Env dataDir, xdg, home;
        std::optional<std::string> chosen;
    };
    const Case cases[] = {
        {{}, "/xdg", "/home/ada", "/xdg/pizzacab"},
        {{}, {}, "/home/ada", "/home/ada/.local/share/pizzacab"},
        {{}, "", "/home/ada", "/home/ada/.local/share/pizzacab"},
        {{}, "relative/xdg", "/home/ada", "/home/ada/.local/share/pizzacab"},  // relative: ignored, as XDG asks
        {{}, {}, {}, std::nullopt},
        {{}, {}, "", std::nullopt},
        {{}, "", "relative/home", std::nullopt},
        {"saves", {}, {}, "saves"},  // a folder named on the command line is the player's own choice
        {"/d", "/xdg", "/home/ada", "/d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("data-dir ") + c.dataDir.value_or("(none)") + ", XDG_DATA_HOME " +
                     c.xdg.value_or("(unset)") + ", HOME " + c.home.value_or("(unset)"));
        // Set before DataDirectory() is called and for every case, so that the values of the
        // machine running the test cannot decide the result.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
        LaunchOptions options;
        options.dataDir = c.dataDir;
        DataDirectoryChoice choice = DataDirectory(options);
        EXPECT_EQ(choice.path, c.chosen);
        if (!c.chosen) {
            EXPECT_EQ(choice.whyNone, "neither XDG_DATA_HOME nor HOME is an absolute path, and no --data-dir was given");
        }
    }
}

TEST_F(SaveLocationTest, EmptyDataDirIsAnErrorNamingTheOption) {
    struct Case {
        std::vector<const char*> argv;
        std::string reported;
    };
    // The two spellings fail in different places with different words, but both must name the
    // option and give exit code 2. An empty path would matter: joined with "prefs.json" it is just
    // "prefs.json", a file in the current directory.
    const Case cases[] = {
        {{"pizzacab", "--data-dir", ""}, "--data-dir: needs a folder, not an empty name"},
        {{"pizzacab", "--data-dir="}, "--data-dir: 1 required TEXT:DIR missing"},  // CLI11's own words
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reported);
        ParsedCommandLine parsed = ParseCommandLine(static_cast<int>(c.argv.size()), c.argv.data());
        EXPECT_FALSE(parsed.options);
        EXPECT_EQ(parsed.exitCode, 2);
        EXPECT_NE(parsed.message.find(c.reported), std::string::npos) << parsed.message;
    }
}

TEST_F(SaveLocationTest, WithoutADataDirectoryARunSavesNothingAndSaysSo) {
    // An empty folder of its own serves as the working directory, so a save through a relative
    // path would show up there. The script lies beside it in temp, not inside.
    fs::path cwd = temp / "cwd";
    fs::create_directories(cwd);
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt), home("HOME", std::nullopt);
    ScopedWorkingDirectory inside(cwd);
    for (bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "windowed");
        // The log writes to the process's real stderr, not to the err stream given to RunProgram,
        // so it has to be captured separately. GoogleTest allows one capture at a time, hence the
        // matching call straight after the run.
        testing::internal::CaptureStderr();
        int code = Run(headless, {});
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 0) << err.str();
        EXPECT_NE(log.find("[error] No data directory: neither XDG_DATA_HOME nor HOME is an absolute path, and no "
                           "--data-dir was given; this run saves nothing"),
                  std::string::npos)
            << log;
        EXPECT_TRUE(fs::is_empty(cwd)) << "something was written into the current directory";
    }
}

TEST_F(SaveLocationTest, ChangesThatCannotBeSavedAtQuitAreSaidOnStderr) {
    const fs::path data = temp / "data";
    const std::string notSaved = "the changes of this run were not saved: ";
    {
        // Another instance owns the data directory: a run in a window or headless saves nothing.
        Log holderLog;
        holderLog.SetEcho(false);
        // Holds the data directory until the end of this block. It must be gone before the
        // full-disk case below, or that run would fail for this reason instead of the size limit.
        FilePrefsStore holder(data, holderLog);
        for (bool headless : {true, false}) {
            SCOPED_TRACE(headless ? "headless" : "windowed");
            testing::internal::CaptureStderr();
            int code = Run(headless, {"--data-dir", data.string()});
            std::string log = testing::internal::GetCapturedStderr();
            EXPECT_EQ(code, 0) << err.str();
            // The same reason is expected twice, on the run's own stderr and in the log, each with
            // its own prefix. The exit code stays 0, as the script itself passed.
            std::string why = notSaved + "another pizzacab is using the data directory " + data.string();
            EXPECT_NE(err.str().find("pizzacab: " + why), std::string::npos) << err.str();
            EXPECT_NE(log.find("[error] Prefs: " + why), std::string::npos) << log;
            EXPECT_FALSE(fs::exists(data / "prefs.json"));
        }
    }
    // A full disk, as a file size limit of zero makes it: every write fails, the last one at quit.
    const fs::path script = Script();
    // A separate process, because the ignored signal and the limit apply to a whole process, and
    // without privileges a hard limit once lowered cannot be raised again. In here they would
    // break the tests that follow.
    ChildRun run = RunInChild(
        [&](int report) {
            ::signal(SIGXFSZ, SIG_IGN);  // so that a write past the limit fails instead of ending the process
            rlimit none{0, 0};
            ::setrlimit(RLIMIT_FSIZE, &none);
            ::dup2(report, STDERR_FILENO);  // the log's lines
            int code = Run(true, {"--data-dir", data.string()});
            // The child's err is not visible to the parent, so its text goes into the report,
            // behind a heading that sets it apart from the log lines.
            WriteAll(report, "stderr of the run:\n" + err.str());
            return code;
        },
        60);
    ASSERT_TRUE(run.finished) << "signal " << run.signal << ": " << run.report;
    EXPECT_EQ(run.exitCode, 0) << run.report;
    // Only the start of the temporary file's name is compared, since what follows the dash is not
    // fixed here.
    std::string why = notSaved + "cannot write " + (data / "prefs.json.tmp-").string();
    std::size_t logLine = run.report.find("[error] Prefs: " + why);
    std::size_t errLine = run.report.find("stderr of the run:\npizzacab: " + why);
    ASSERT_NE(logLine, std::string::npos) << run.report;
    ASSERT_NE(errLine, std::string::npos) << run.report;
    // The search starts at errLine, so the system's reason must stand in the run's own message and
    // the earlier log line cannot satisfy it.
    EXPECT_NE(run.report.find(": File too large\n", errLine), std::string::npos) << run.report;
}

}  // namespace
