#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <utility>

#include "frontend/SdlFrontend.h"
#include "platform/Engine.h"
#include "scenes/GameHooks.h"
#include "scenes/SceneList.h"
#include "support/OffscreenDrivers.h"

namespace {

// The first match of `pattern`'s group 1 in the file, or "(none)".
std::string FirstMatch(const std::filesystem::path& file, const std::string& pattern) {
    std::ifstream in(file);
    std::regex re(pattern);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_search(line, m, re)) return m[1];
    }
    return "(none)";
}

// What the player meets by name, the menu entry, the software centre and the window, is the name
// the title art shows (the setting "gameName"), not the program's file name.
TEST(DisplayNameTest, TheMenuEntryTheMetainfoAndTheWindowBearTheGamesDisplayName) {
    UseOffscreenDrivers();
    EngineOptions options;
    options.echoLog = false;
    DeclareGameSettings(options.settings);
    Engine engine(std::move(options));
    const std::string name = GameDisplayName();
    ASSERT_FALSE(name.empty());
    EXPECT_NE(name, "pizzacab");

    const std::filesystem::path dist = std::filesystem::path(PIZZACAB_ASSETS_DIR) / ".." / "dist";
    EXPECT_EQ(FirstMatch(dist / "com.pizzacab.taxi.desktop", "^Name=(.*)$"), name);
    EXPECT_EQ(FirstMatch(dist / "com.pizzacab.taxi.metainfo.xml.in", "<name>(.*)</name>"), name);

    SdlFrontend::Options look{320, 180, false, ""};
    look.title = name;
    std::string why;
    std::unique_ptr<SdlFrontend> window = SdlFrontend::Open(look, why);
    ASSERT_NE(window, nullptr) << why;
    EXPECT_EQ(SDL_GetWindowTitle(SDL_RenderGetWindow(window->renderer())), name);
}

}  // namespace
