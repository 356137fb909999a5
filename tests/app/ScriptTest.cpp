#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Game.h"
#include "app/Script.h"
#include "sound/SoundManager.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Runs the whole program on a script against the demo scene, as
// `pizzacab --headless --script FILE --scene Demo`.
class ScriptRunTest : public ::testing::Test {
protected:

    // Each call overwrites the same script file but keeps the data directory, so a second call in
    // a test starts with the prefs the first one saved. Tests that need fresh saves rely on
    // GoogleTest building a new fixture for each test.
    int Run(const std::string& script, std::vector<std::string> extra = {}) {
        std::string file = (dir / "test.script").string();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the program opens it.
        std::ofstream(file) << script;
        std::vector<std::string> args = {"pizzacab", "--headless", "--script", file, "--data-dir",
                                         (dir / "data").string(), "--seed", "3", "--scene", "Demo"};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunProgram(args, out, err);
    }
    std::string File() const { return (dir / "test.script").string(); }

    TempDir temp;
    // Initialised from temp, so temp must stay declared above it: members are initialised in
    // declaration order.
    const fs::path& dir = temp.path();
    std::ostringstream out, err;
};

TEST_F(ScriptRunTest, ScriptThatHoldsExitsZero) {
    // The pref is 1 because the data directory starts empty and the button is clicked once. The
    // note after # must be dropped for the click to find its button.
    EXPECT_EQ(Run("until scene is Demo within 1\n"
                  "click btn.AddPoint   # stored in the prefs\n"
                  "expect pref DemoPoints is 1\n"
                  "until text clockText is \"Ticks: 1\" within 2\n"
                  "echo done\n"),
              0)
        << err.str();
    EXPECT_EQ(out.str(), "done\n");
}

// The sound manager's volumes are process-wide: they still show what the run set after it ended.
TEST_F(ScriptRunTest, StoredSoundSwitchesApplyFromTheFirstFrame) {
    // An ofstream does not create missing folders, so the data directory has to exist before
    // prefs.json is written.
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "prefs.json") << R"({"format": 1, "ints": {"SoundVal": 0, "MusicVal": 0}, "strings": {}})";
    ASSERT_EQ(Run("until scene is Demo within 1\n"), 0) << err.str();
    EXPECT_EQ(SoundManager::globalSoundsVolume(), 0.0f);
    EXPECT_EQ(SoundManager::globalUISoundsVolume(), 0.0f);
    EXPECT_EQ(SoundManager::globalMusicVolume(), 0.0f);
}

TEST_F(ScriptRunTest, FailedCommandsNameFileLineAndWhatWasSeenAndTheRunGoesOn) {
    EXPECT_EQ(Run("until scene is Demo within 1\n"
                  "\n"
                  "expect text clockText is \"Ticks: 5\"\n"
                  "until active panel within 0.5\n"
                  "click btn.AddPoint\n"
                  "expect pref DemoPoints in 2..9\n"),
              1);
    std::string e = err.str();
    EXPECT_NE(e.find(File() + ":3: expect text clockText is \"Ticks: 5\": expected text \"Ticks: 5\", got \"Ticks: 0\""),
              std::string::npos)
        << e;
    EXPECT_NE(e.find(File() + ":4: until active panel within 0.5: expected active within 0.5 s, got found 1: Canvas/panel (inactive)"),
              std::string::npos)
        << e;
    EXPECT_NE(e.find(File() + ":6: expect pref DemoPoints in 2..9: expected DemoPoints in 2..9, got DemoPoints = 1"),
              std::string::npos)
        << e;
}

// The hint of a first free roam shows when the level's components start; `until scene is` waits
// for that, so the next line may close it without a frame of its own.
TEST_F(ScriptRunTest, UntilSceneIsHoldsOnceTheScenesComponentsHaveHadTheirFirstFrame) {
    EXPECT_EQ(Run("set mode 1\n"
                  "load _GamePlay\n"
                  "until scene is _GamePlay within 3\n"
                  "click btn.DismissHint\n"
                  "expect pref HintSeenFreeMode is 1\n"
                  "load Demo\n"
                  "expect scene is Demo\n"),
              1);
    // Only the last line failed: the loading screen had taken over, and not yet woken.
    EXPECT_EQ(err.str(), File() + ":7: expect scene is Demo: expected scene Demo after its first frame, "
                                  "got scene LoadScreen before its first frame\n");
}

TEST_F(ScriptRunTest, DumpPrintsTheTreeUnderANodeWithActiveStatesTextsAndButtons) {
    // The bare name and the path Canvas/panel reach the same node, before and after the toggle.
    // Only the last dump fails, which is enough for status 1 although the earlier ones have
    // printed.
    EXPECT_EQ(Run("until scene is Demo within 1\n"
                  "dump panel\n"
                  "click btn.TogglePanel\n"
                  "dump Canvas/panel\n"
                  "dump btn.AddPoint\n"
                  "dump nothing\n"),
              1);
    // panelText is active itself in both dumps; in the first, only its parent keeps it from
    // showing, and the dump tells the two apart.
    EXPECT_EQ(out.str(),
              "panel (inactive)\n"
              "  panelText (active, parent inactive) \"A panel\"\n"
              "panel (active)\n"
              "  panelText (active) \"A panel\"\n"
              "btn.AddPoint (active) button\n"
              "  caption (active) \"Add point\"\n");
    EXPECT_EQ(err.str(), File() + ":6: dump nothing: expected a node 'nothing', got no node\n");
    // Without a REF, the whole scene from its top nodes down.
    EXPECT_EQ(Run("until scene is Demo within 1\ndump\n"), 0) << err.str();
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test. It also needs the streams to hold the latest run alone, since the run before printed
    // the panel first.
    EXPECT_EQ(out.str().rfind("Canvas (active)\n", 0), 0u) << out.str();
    EXPECT_NE(out.str().find("\n  clockText (active) \"Ticks: 0\"\n"), std::string::npos) << out.str();
    // No indent after the line break: demo is a top node beside Canvas, whereas clockText above is
    // indented one level.
    EXPECT_NE(out.str().find("\ndemo (active)\n"), std::string::npos) << out.str();
}

TEST_F(ScriptRunTest, ScriptThatCannotBeParsedExitsTwoNamingTheLineAndRunsNothing) {
    // The first line is valid and would store a pref if run, so the missing prefs.json shows that
    // the whole script is parsed before any command starts.
    EXPECT_EQ(Run("click btn.AddPoint\n"
                  "fly to the moon\n"),
              2);
    EXPECT_NE(err.str().find(File() + ":2: unknown command 'fly'"), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(dir / "data" / "prefs.json"));  // the first line never ran
}

TEST_F(ScriptRunTest, ClickNeedsExactlyOneActiveInteractableButton) {
    // A single active match is not enough: Canvas is found but is no button.
    EXPECT_EQ(Run("click Canvas\n"), 1);
    EXPECT_NE(err.str().find("expected one active, interactable button 'Canvas', got found 1: Canvas (active)"),
              std::string::npos)
        << err.str();
    EXPECT_EQ(Run("click caption\n"), 1);  // every demo button has one: many match, none is a button
    // The count follows the demo scene, so adding or removing a node named caption there changes
    // it.
    EXPECT_NE(err.str().find("found 14:"), std::string::npos) << err.str();
}

// A full-screen ad takes a player's taps and keys, so a script cannot press the game beneath it
// either; the ad's own buttons it can.
TEST_F(ScriptRunTest, ClickOnAButtonUnderAFullScreenAdFailsNamingTheAd) {
    EXPECT_EQ(Run("until scene is Demo within 1\n"
                  "click btn.AdMobInterstitial\n"  // AdMob's first load
                  "wait 1.2\n"
                  "click btn.AdMobInterstitial\n"
                  "expect ad showing admob:interstitial\n"
                  "click btn.AddPoint\n"
                  "wait 3.2\n"
                  "click btn.CloseAd\n"
                  "click btn.AddPoint\n"
                  "expect pref DemoPoints is 1\n"),
              1);
    const std::string failures = err.str();
    EXPECT_NE(failures.find(File() + ":6: click btn.AddPoint: expected a button 'btn.AddPoint' that no ad covers, "
                                     "got the admob:interstitial ad over it"),
              std::string::npos)
        << failures;
    EXPECT_EQ(std::count(failures.begin(), failures.end(), '\n'), 1) << failures;
}

TEST_F(ScriptRunTest, CommandsOfLaterBuildsFailPlainly) {
    // Status 1 rather than 2: both commands parse and fail only when run, one for want of a
    // player's vehicle in Demo, the other for want of a window in a headless run.
    EXPECT_EQ(Run("teleport btn.AddPoint\nscreenshot a.png\n"), 1);
    EXPECT_NE(err.str().find("teleport btn.AddPoint: expected a teleport, got no active player's vehicle in the scene"),
              std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("screenshot a.png: expected a window to take a screenshot of"), std::string::npos);
}

TEST_F(ScriptRunTest, QuitEndsTheRunAndCommandsAfterAGameQuitFail) {
    // The script's own quit ends the run before the second line, whose condition would fail, is
    // checked.
    EXPECT_EQ(Run("quit\nexpect scene is Nowhere\n"), 0);
    EXPECT_EQ(Run("click btn.Quit\nframes 1\nexpect scene is Demo\n"), 1);
    EXPECT_NE(err.str().find(":3: expect scene is Demo: expected a running game, got one that had quit"),
              std::string::npos)
        << err.str();
}

TEST_F(ScriptRunTest, BadSettingsFileStopsTheStartNamingTheKey) {
    struct Case {
        std::string text;
        std::string message;  // after the file's name
    };
    const Case cases[] = {
        {R"({"applicationId": 7})", ":1: setting \"applicationId\" must be a string, not a whole number"},
        // A number beyond a double's range is the file's mistake too, not a crash.
        {"{\n  \"gameName\": 1e400\n}", ":2: setting \"gameName\": number overflow parsing '1e400'"},
    };
    std::string config = (dir / "config.json").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::ofstream(config) << c.text;
        EXPECT_EQ(Run("echo started\n", {"--config", config}), 2);
        EXPECT_NE(err.str().find(config + c.message), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");  // the script never ran
    }
}

TEST(ScriptParseTest, MistakesAreReportedWithTheirLine) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"wait", "s:1: missing the seconds"},
        {"\n\nwait -1", "s:3: the seconds must not be negative"},
        {"frames x", "s:1: the number of frames must be a whole number, got 'x'"},
        {"expect text t is Ticks", "s:1: the text must be in double quotes"},
        {"expect text t is \"open", "s:1: a quoted text is not closed"},
        {"until scene is Demo within", "s:1: missing the seconds"},
        {"key Space hold", "s:1: expected down, up or tap, got 'hold'"},
        // Only what the window can feed: a name it never sends would press nothing, silently.
        {"key NOSUCH tap", "s:1: unknown key 'NOSUCH' (SDL's key names: Up, Left, Space, Escape, Return, W, F1, ...)"},
        {"key Enter tap", "s:1: unknown key 'Enter' (SDL's key names: Up, Left, Space, Escape, Return, W, F1, ...)"},
        {"key PadA tap", "s:1: unknown key 'PadA' (SDL's key names: Up, Left, Space, Escape, Return, W, F1, ...)"},
        {"pad Escape tap",
         "s:1: unknown pad button 'Escape' (PadA, PadB, PadX, PadY, PadBack, PadGuide, PadStart, DPadUp, DPadDown, "
         "DPadLeft, DPadRight)"},
        {"pad PadZ down",
         "s:1: unknown pad button 'PadZ' (PadA, PadB, PadX, PadY, PadBack, PadGuide, PadStart, DPadUp, DPadDown, "
         "DPadLeft, DPadRight)"},
        {"pad PadA press", "s:1: expected down, up or tap, got 'press'"},
        {"pad", "s:1: missing a pad button"},
        {"focus away", "s:1: expected lost or gained, got 'away'"},
        {"focus lost again", "s:1: unexpected 'again' at the end"},
        {"expect pref Coins in 5", "s:1: expected a range A..B, got '5'"},
        {"expect weather is fine", "s:1: unknown condition 'weather'"},
        {"quit now", "s:1: unexpected 'now' at the end"},
        {"ad fill tiktok on", "s:1: unknown ad network 'tiktok' (admob, chartboost, applovin or engineads)"},
        {"ad fill admob maybe", "s:1: expected on or off, got 'maybe'"},
        {"ad rewind", "s:1: expected fill, finish, skip, close or fail, got 'rewind'"},
        {"until ad showing vungle:video", "s:1: unknown ad network 'vungle' (admob, chartboost, applovin or engineads)"},
        // Waits are at most a day of game time, so the frames they run always fit a counter.
        {"wait 1e9", "s:1: the seconds must be at most 86400 (a day), got '1e9'"},
        {"wait 86400.5", "s:1: the seconds must be at most 86400 (a day), got '86400.5'"},
        {"until scene is Demo within 3e7", "s:1: the seconds must be at most 86400 (a day), got '3e7'"},
        {"wait nan", "s:1: the seconds must be a number, got 'nan'"},
        {"until scene is Demo within inf", "s:1: the seconds must be a number, got 'inf'"},
        {"expect timescale is nan", "s:1: the time scale must be a number, got 'nan'"},
        {"pointer 1e39 10", "s:1: X must be from -100000 to 100000, got '1e39'"},
        {"pointer 10 -2e5", "s:1: Y must be from -100000 to 100000, got '-2e5'"},
        {"frames 2147483648",
         "s:1: the number of frames must be a whole number from -2147483648 to 2147483647, got '2147483648'"},
        // The game has four modes; any other number would load the game-play scene as none.
        {"echo ok\nset mode 9", "s:2: the mode must be from 1 to 4 (1 free roam, 2 test, 3 career, 4 mission), got 9"},
        {"set mode 0", "s:1: the mode must be from 1 to 4 (1 free roam, 2 test, 3 career, 4 mission), got 0"},
        {"set mode -1", "s:1: the mode must be from 1 to 4 (1 free roam, 2 test, 3 career, 4 mission), got -1"},
    };
    for (const Case& c : cases) {
        try {
            ParseScript("s", c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ScriptError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(ScriptParseTest, WaitsOfADayTapsAtTheEdgesAndTheFirstAndLastModeAreAccepted) {
    Script s = ParseScript("s", "wait 86400\nuntil scene is Demo within 86400\npointer -100000 100000\nset mode 1\nset mode 4\n");
    ASSERT_EQ(s.commands.size(), 5u);
    EXPECT_EQ(s.commands[0].seconds, 86400);
    EXPECT_EQ(s.commands[1].seconds, 86400);
    EXPECT_EQ(s.commands[2].x, -100000);
    EXPECT_EQ(s.commands[2].y, 100000);
    EXPECT_EQ(s.commands[3].count, 1);
    EXPECT_EQ(s.commands[4].count, 4);
}

// Key names are SDL's in any case, a name with a blank quoted; pad buttons are the window's.
TEST(ScriptParseTest, KeysPadButtonsAndTheFocusAreRead) {
    Script s = ParseScript("s", "key escape tap\nkey \"Keypad Enter\" down\npad dpadup up\nfocus lost\nfocus gained\n");
    ASSERT_EQ(s.commands.size(), 5u);
    EXPECT_EQ(s.commands[0].kind, ScriptCommand::Kind::Key);
    EXPECT_EQ(s.commands[0].name, "escape");
    EXPECT_EQ(s.commands[1].name, "Keypad Enter");
    EXPECT_EQ(s.commands[1].action, "down");
    EXPECT_EQ(s.commands[2].kind, ScriptCommand::Kind::Pad);
    EXPECT_EQ(s.commands[2].action, "up");
    EXPECT_EQ(s.commands[3].kind, ScriptCommand::Kind::Focus);
    EXPECT_FALSE(s.commands[3].on);
    EXPECT_TRUE(s.commands[4].on);
}

TEST(ScriptParseTest, CommentsBlankLinesAndQuotedTextsAreRead) {
    Script s = ParseScript("s", "# a comment\n\n  set pref name \"Ada \\\"A\\\"\"  # trailing\nset pref Coins -5\n");
    ASSERT_EQ(s.commands.size(), 2u);
    EXPECT_EQ(s.commands[0].line, 3);
    // std::get throws if the variant holds another type, so these two lines also check that a
    // quoted value is kept as a string and a bare -5 as an int.
    EXPECT_EQ(std::get<std::string>(s.commands[0].value), "Ada \"A\"");
    EXPECT_EQ(std::get<int>(s.commands[1].value), -5);
    // The source text loses its indent and trailing comment but keeps the backslashes, unlike the
    // value, where they are resolved.
    EXPECT_EQ(s.commands[0].source, "set pref name \"Ada \\\"A\\\"\"");

    // Echo takes the rest of the line as one text, stored in name: the inner quotes stay, a #
    // between quotes is kept, and the later # starts a comment, with the spaces around the text
    // trimmed.
    Script echo = ParseScript("s", "echo  taxi no.1, \"in # town\"   # said twice\n");
    EXPECT_EQ(echo.commands[0].name, "taxi no.1, \"in # town\"");
}

}  // namespace

// The mode's first-time hint is read once per data directory: a second run of the game on the
// same saves goes straight to driving.
TEST_F(ScriptRunTest, AModesHintShowsInTheFirstRunOnlyOnTheSameSaves) {
    const std::string start = "set mode 1\nload _GamePlay\nuntil scene is _GamePlay within 3\nframes 1\n";
    // Must come first: closing the hint here is what the second run, on the same data directory,
    // finds in the saves.
    EXPECT_EQ(Run(start + "expect active hintScreen\nkey Return tap\nframes 1\nexpect inactive hintScreen\n"), 0) << err.str();
    EXPECT_EQ(Run(start + "expect inactive hintScreen\nexpect timescale is 1\n"), 0) << err.str();
}

// Under a card of ours that stops time, `timescale is` reads the scale the game runs at, and its
// failure line says what stopped it over which scale of the rules.
TEST_F(ScriptRunTest, TheTimeScaleUnderTheHintIsZeroAndAFailureNamesTheStop) {
    const std::string start = "set mode 1\nload _GamePlay\nuntil scene is _GamePlay within 3\nframes 1\n";
    EXPECT_EQ(Run(start + "expect timescale is 1\n"), 1);
    EXPECT_EQ(err.str(), File() + ":5: expect timescale is 1: expected time scale 1, "
                                  "got time scale 0, stopped by the first-time hint over the rules' 1\n");
}
