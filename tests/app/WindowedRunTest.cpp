#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Game.h"
#include "support/OffscreenDrivers.h"
#include "support/RunProgram.h"
#include "support/ScopedEnv.h"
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

// On a desktop without xdg-open a link cannot open; the player reads why on the screen for a
// few seconds instead of pressing a button that seems to do nothing. A headless run, which only
// records links, never shows the line.
TEST_F(WindowedRunTest, ALinkThatCannotOpenSaysWhyOnTheScreenForAFewSeconds) {
    fs::create_directories(temp / "no-programs");
    ScopedEnv path("PATH", (temp / "no-programs").string());
    EXPECT_EQ(Run(false,
                  "frames 2\n"
                  "expect inactive linkNoticeLine\n"
                  "click btn.RateUs\n"
                  "frames 1\n"
                  "expect active linkNoticeLine\n"
                  "expect text linkNoticeText is \"Cannot open the link: xdg-open is not installed (it comes with xdg-utils)\"\n"
                  "wait 4.5\n"
                  "expect active linkNoticeLine\n"
                  "wait 1\n"
                  "expect inactive linkNoticeLine\n"
                  "click btn.PrivacyPolicy\n"
                  "frames 1\n"
                  "expect active linkNoticeLine\n",
                  temp / "data"),
              0)
        << err.str();
    EXPECT_EQ(Run(true,
                  "frames 2\n"
                  "click btn.RateUs\n"
                  "frames 1\n"
                  "expect inactive linkNoticeLine\n"
                  "expect opened contains \"details?id=com.pizzacab.taxi\"\n",
                  temp / "data"),
              0)
        << err.str();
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

// The size of a PNG file, from its header; 0 x 0 when it is none.
std::pair<int, int> PngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return {0, 0};
    auto be = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
    return {be(16), be(20)};
}

struct RestartCase {
    const char* name;
    const char* remembered;  // window.json before the start
    std::vector<std::string> options;
    std::pair<int, int> drawn;  // the size of the frame the window draws
};

// The one display of SDL's offscreen video driver, which a fullscreen window fills.
constexpr std::pair<int, int> kOffscreenDisplay{1024, 768};

class WindowRestartTest : public WindowedRunTest, public ::testing::WithParamInterface<RestartCase> {};

// The window opens as window.json remembers it, and the command line wins over that; the frame
// is drawn at the size the window has.
TEST_P(WindowRestartTest, TheWindowOpensAsItWasLeftUnlessTheCommandLineSaysOtherwise) {
    const RestartCase& c = GetParam();
    fs::create_directories(temp / "data");
    std::ofstream(temp / "data" / "window.json") << c.remembered;
    std::string script = (temp / "shot.script").string();
    std::ofstream(script) << "frames 2\nscreenshot " << (temp / "shot.png").string() << "\n";
    std::vector<std::string> args = {"pizzacab", "--script", script, "--data-dir", (temp / "data").string(), "--seed", "3",
                                     "--scene", "_MainMenu"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(RunProgram(args, out, err), 0) << err.str() << out.str();
    EXPECT_EQ(PngSize(temp / "shot.png"), c.drawn);
}

constexpr const char* kLeftSmall = R"({"format": 1, "width": 700, "height": 400, "x": 10, "y": 20, "fullscreen": false})";
constexpr const char* kLeftFullscreen = R"({"format": 1, "width": 700, "height": 400, "fullscreen": true})";

INSTANTIATE_TEST_SUITE_P(
    Starts, WindowRestartTest,
    ::testing::Values(RestartCase{"Remembered", kLeftSmall, {}, {700, 400}},
                      RestartCase{"SizeWins", kLeftSmall, {"--size", "640x360"}, {640, 360}},
                      RestartCase{"RememberedFullscreen", kLeftFullscreen, {}, kOffscreenDisplay},
                      RestartCase{"SizeLeavesFullscreen", kLeftFullscreen, {"--size", "640x360"}, {640, 360}},
                      RestartCase{"FullscreenWins", kLeftSmall, {"--fullscreen"}, kOffscreenDisplay},
                      RestartCase{"MalformedIsIgnored", "{\"format\": 1, \"width\": \"wide\"}", {}, {1280, 720}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
