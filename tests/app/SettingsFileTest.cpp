// The player's own settings file, $XDG_CONFIG_HOME/pizzacab/config.json, and --config over it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Settings.h"
#include "platform/ads/AdNetworks.h"
#include "platform/net/Network.h"
#include "platform/net/Web.h"
#include "scenes/SceneList.h"
#include "support/RunProgram.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class SettingsFileTest : public ::testing::Test {
protected:
    // Writes `text` as `file` under the test's folder; its path.
    std::string Settings(const std::string& file, const std::string& text) {
        fs::path path = temp / file;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
        return path.string();
    }
    // Plays a headless script on the splash, where the title shows the setting "gameName".
    int Run(const std::string& script, std::vector<std::string> extra = {}) {
        fs::path file = temp / "title.script";
        std::ofstream(file) << script;
        std::vector<std::string> args = {"pizzacab", "--headless", "--script", file.string(), "--seed", "1",
                                         "--data-dir", (temp / "data").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunProgram(args, out, err);
    }

    TempDir temp;
    std::ostringstream out, err;
};

TEST_F(SettingsFileTest, ThePlayersFileNamesTheGameAndConfigOverridesIt) {
    using Env = std::optional<std::string>;
    Settings("xdg/pizzacab/config.json", R"({"gameName": "XDG CAB"})");
    Settings("home/.config/pizzacab/config.json", R"({"gameName": "HOME CAB"})");
    std::string flag = Settings("flag.json", R"({"gameName": "FLAG CAB"})");
    fs::create_directories(temp / "empty");
    struct Case {
        Env xdg, home;
        bool withConfig;
        std::string title;
    };
    const std::string root = temp.path().string();
    const Case cases[] = {
        {root + "/xdg", root + "/home", false, "XDG CAB"},
        {root + "/xdg", root + "/home", true, "FLAG CAB"},  // --config is read instead
        {{}, root + "/home", false, "HOME CAB"},
        // Relative, it would name the test's folder's xdg/ from the working directory: ignored.
        {"xdg", root + "/home", false, "HOME CAB"},
        {root + "/empty", root + "/home", false, "PIZZA CAB"},  // no file there: the defaults
        {{}, {}, false, "PIZZA CAB"},
    };
    ScopedWorkingDirectory inside(temp.path());
    for (const Case& c : cases) {
        SCOPED_TRACE("XDG_CONFIG_HOME " + c.xdg.value_or("(unset)") + ", HOME " + c.home.value_or("(unset)") +
                     (c.withConfig ? ", --config" : ""));
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg), home("HOME", c.home);
        std::vector<std::string> extra;
        if (c.withConfig) extra = {"--config", flag};
        EXPECT_EQ(Run("frames 1\nexpect text gameName is \"" + c.title + "\"\n", extra), 0) << err.str();
    }
}

TEST_F(SettingsFileTest, ABadFileOfThePlayersStopsTheStartNamingFileAndKey) {
    std::string file = Settings("xdg/pizzacab/config.json", "{\n  \"gameName\": 7\n}");
    ScopedEnv xdg("XDG_CONFIG_HOME", (temp / "xdg").string());
    EXPECT_EQ(Run("echo started\n"), 2);
    EXPECT_EQ(err.str(), "pizzacab: " + file + ":2: setting \"gameName\" must be a string, not a whole number\n");
    EXPECT_EQ(out.str(), "");  // the script never ran
    // A run that names its own settings file does not read the player's.
    EXPECT_EQ(Run("echo started\n", {"--config", Settings("good.json", "{}")}), 0) << err.str();
    // A folder at the file's name is said as such, not read as an empty file.
    fs::remove(file);
    fs::create_directory(file);
    EXPECT_EQ(Run("echo started\n"), 2);
    EXPECT_EQ(err.str(), "pizzacab: " + file + ": is not a file\n");
}

// Every number setting has a range, and a value outside it stops the start as a wrong type
// does: exit 2, one line naming the file, the line and the key, before anything runs. Each end
// of a range is a value the game takes, and the setting's handle reads it as written. Without
// the ranges, 1e300 seconds wrapped round to a 1 ms web limit, and fills of 7 or -1 and negative
// seconds passed unnoticed.
TEST_F(SettingsFileTest, ANumberOutOfItsRangeStopsTheStartAndEachEndOfItIsTaken) {
    struct Ranged {
        const NumberSetting& setting;
        std::string low, high;             // the ends of the range, as the message writes them
        std::vector<std::string> refused;  // each written in the file, as the message echoes it
    };
    const std::vector<std::string> seconds = {"0", "-5", "0.0009", "3600.001", "1e+300"};
    const std::vector<std::string> chances = {"-1", "7", "-0.001", "1.001", "1e+300"};
    const Ranged ranged[] = {
        {Web::kConnectTimeoutSeconds, "0.001", "3600", seconds},
        {Web::kTimeoutSeconds, "0.001", "3600", seconds},
        {Network::kProbeSeconds, "0.001", "3600", seconds},
        {AdNetworks::kLoadSeconds, "0", "3600", {"-5", "-0.001", "3600.001", "1e+300"}},
        {AdNetworks::kFillChance[0], "0", "1", chances},
        {AdNetworks::kFillChance[1], "0", "1", chances},
        {AdNetworks::kFillChance[2], "0", "1", chances},
        {AdNetworks::kFillChance[3], "0", "1", chances},
    };
    // The key stands on the file's third line, after a setting that is fine.
    auto file = [&](const std::string& key, const std::string& value) {
        return Settings("range.json", "{\n  \"gameName\": \"RANGE CAB\",\n  \"" + key + "\": " + value + "\n}\n");
    };
    for (const Ranged& r : ranged) {
        const std::string key = r.setting.key();
        SCOPED_TRACE(key);
        std::vector<std::pair<std::string, std::string>> refusals;  // the value, what the start says
        for (const std::string& value : r.refused) {
            refusals.emplace_back(value, "must be a number from " + r.low + " to " + r.high + ", not " + value);
        }
        refusals.emplace_back("\"5\"", "must be a number, not a string");
        refusals.emplace_back("true", "must be a number, not true or false");
        for (const auto& [value, why] : refusals) {
            SCOPED_TRACE(value);
            const std::string path = file(key, value);
            EXPECT_EQ(Run("echo started\n", {"--config", path}), 2);
            EXPECT_EQ(err.str(), "pizzacab: " + path + ":3: setting \"" + key + "\" " + why + "\n");
            EXPECT_EQ(out.str(), "");  // the script never ran
        }
        for (const std::string& value : {r.low, r.high}) {
            SCOPED_TRACE(value);
            const std::string path = file(key, value);
            EXPECT_EQ(Run("frames 1\nexpect text gameName is \"RANGE CAB\"\n", {"--config", path}), 0) << err.str();
            // The start reads the file through the same declarations: the handle holds the value.
            ::Settings settings = ::Settings::WithPlatformDefaults();
            DeclareGameSettings(settings);
            settings.LoadFile(path);
            EXPECT_EQ(settings.Get(r.setting), std::stod(value));
        }
    }
}

}  // namespace
