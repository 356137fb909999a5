// The player's own settings file, $XDG_CONFIG_HOME/pizzacab/config.json, and --config over it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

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
    EXPECT_EQ(err.str(), "pizzacab: " + file + ": setting \"gameName\" must be a string, not a whole number\n");
    EXPECT_EQ(out.str(), "");  // the script never ran
    // A run that names its own settings file does not read the player's.
    EXPECT_EQ(Run("echo started\n", {"--config", Settings("good.json", "{}")}), 0) << err.str();
    // A folder at the file's name is said as such, not read as an empty file.
    fs::remove(file);
    fs::create_directory(file);
    EXPECT_EQ(Run("echo started\n"), 2);
    EXPECT_EQ(err.str(), "pizzacab: " + file + ": is not a file\n");
}

}  // namespace
