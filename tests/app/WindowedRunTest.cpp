#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Game.h"
#include "support/OffscreenDrivers.h"
#include "support/RunProgram.h"
#include "support/StandInXdgOpen.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The whole program in a window of SDL's offscreen video driver, against its headless twin:
// what only the windowed run sets up (the window, the sound, the system's URL opener).
class WindowedRunTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        UseOffscreenDrivers();
    }

    // Plays `script` from the main menu, windowed or headless, with saves in `data`.
    int Run(bool headless, const std::string& script, const fs::path& data) {
        std::string file = (temp / "test.script").string();
        std::ofstream(file) << script;
        std::vector<std::string> args = {"pizzacab", "--script", file, "--data-dir", data.string(), "--seed", "3",
                                         "--scene", "_MainMenu", "--size", "640x360"};
        if (headless) args.push_back("--headless");
        return RunProgram(args, out, err);
    }

    TempDir temp;
    std::ostringstream out, err;
};

TEST_F(WindowedRunTest, TheWindowedGameOpensLinksWithXdgOpenAndAHeadlessRunOnlyRecordsThem) {
    StandInXdgOpen xdgOpen;
    // Headless first: had it started xdg-open, that call would be written long before the
    // windowed run's.
    EXPECT_EQ(Run(true,
                  "frames 2\n"
                  "click btn.PrivacyPolicy\n"
                  "expect opened contains \"privacy\"\n",
                  temp / "data"),
              0)
        << err.str();
    EXPECT_EQ(Run(false,
                  "frames 2\n"
                  "click btn.RateUs\n"
                  "expect opened contains \"https://play.google.com/store/apps/details?id=com.pizzacab.taxi\"\n",
                  temp / "data"),
              0)
        << err.str();
    std::vector<StandInXdgOpen::Call> calls = xdgOpen.WaitForCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arguments, std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.pizzacab.taxi"});
}

TEST_F(WindowedRunTest, ADataDirectoryThatCannotBeMadeTurnsScreenshotsOffAndTheGamePlaysOn) {
    std::ofstream(temp / "file") << "in the way";
    for (const fs::path& data : {temp / "file", temp / "file" / "data"}) {
        SCOPED_TRACE(data.string());
        for (bool headless : {true, false}) {
            EXPECT_EQ(Run(headless,
                          "frames 2\n"
                          "click btn.PlayLevelSelection\n"
                          "expect active _LSSobject\n" +
                              std::string(headless ? "" : "expect log contains \"Screenshots: off, \"\n"),
                          data),
                      0)
                << (headless ? "headless: " : "windowed: ") << err.str();
        }
    }
}

}  // namespace
