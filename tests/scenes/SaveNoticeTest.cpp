#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "game/GameConstants.h"
#include "game/PrefKeys.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// How the data folder is made unwritable. Tests may run as root, whom no permission stops, so
// both ways put a regular file where a folder must be.
enum class Break {
    kParentIsAFile,        // before the start: the data folder's parent is a file, so it cannot be made
    kFolderBecomesAFile,   // during play: the data folder is moved away and a file takes its name
};

struct NoticeCase {
    const char* name;
    const char* scene;
    Break how;
    const char* why;  // what the notice says after its prefix
};

class SaveNoticeTest : public ::testing::TestWithParam<NoticeCase> {
protected:
    static constexpr double kStep = 1.0 / 60;

    void Frames(Engine& engine, int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kStep);
    }
    // The only node of the scene with this name; the test stops when there is not exactly one.
    static SceneNode& Named(Engine& engine, const std::string& name) {
        std::vector<SceneNode*> found;
        engine.ForEachNode([&](SceneNode& node) {
            if (node.name() == name) found.push_back(&node);
        });
        if (found.size() != 1) throw std::runtime_error(std::to_string(found.size()) + " nodes named " + name);
        return *found.front();
    }
    static SceneNode& Line(Engine& engine) { return Named(engine, "saveNoticeLine"); }
    static std::string LineText(Engine& engine) { return Named(engine, "saveNoticeText").GetComponent<Text>()->text; }
    static int LogLines(Engine& engine, const std::string& part) {
        int n = 0;
        for (const auto& line : engine.log().lines()) n += line.text.find(part) != std::string::npos;
        return n;
    }

    TempDir temp;
};

// The player sees that progress is not being saved, in the menu and in play; the log says why
// once, however many frames fail; and once the folder is back, the next write succeeds and the
// line goes.
TEST_P(SaveNoticeTest, ShowsWhileProgressCannotBeSavedAndGoesOnceItIs) {
    const NoticeCase& c = GetParam();
    const fs::path parent = temp / "parent", data = parent / "data", moved = temp / "moved";
    if (c.how == Break::kParentIsAFile) {
        std::ofstream(parent) << "in the way";
    } else {
        fs::create_directories(data);
    }
    EngineOptions options = SceneTest::Options();
    options.dataDirectory = data.string();
    Engine engine(std::move(options));
    RegisterScenes(engine.scenes());
    for (const char* key : {PrefKeys::HintSeenFreeMode}) engine.prefs().SetInt(key, 1);
    GameConstants::currentMode = 1;
    ASSERT_TRUE(engine.LoadScene(c.scene));
    Frames(engine, 2);
    EXPECT_EQ(Line(engine).activeInHierarchy(), c.how == Break::kParentIsAFile);

    if (c.how == Break::kFolderBecomesAFile) {
        fs::rename(data, moved);
        std::ofstream(data) << "in the way";
    }
    engine.prefs().SetInt(PrefKeys::TotalCoins, 250);
    Frames(engine, 1);
    const int said = LogLines(engine, "Not a directory");
    EXPECT_GE(said, 1) << "the log says why";
    Frames(engine, 30);  // thirty more frames, thirty more failed writes
    EXPECT_EQ(LogLines(engine, "Not a directory"), said) << "the reason is logged once, not every frame";
    ASSERT_TRUE(Line(engine).activeInHierarchy());
    EXPECT_EQ(LineText(engine), std::string("Progress cannot be saved: ") + c.why);

    if (c.how == Break::kFolderBecomesAFile) {
        fs::remove(data);
        fs::rename(moved, data);
    } else {
        fs::remove(parent);
    }
    Frames(engine, 2);  // the write at the end of one frame, the line gone in the next
    EXPECT_FALSE(Line(engine).activeInHierarchy());
    std::ifstream saved(data / "prefs.json");
    std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(std::string("\"") + PrefKeys::TotalCoins + "\": 250"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Situations, SaveNoticeTest,
    ::testing::Values(NoticeCase{"MenuWithAParentThatIsAFile", "_MainMenu", Break::kParentIsAFile,
                                 "cannot make the data folder (not a directory)"},
                      NoticeCase{"MenuWithAFolderReplacedByAFile", "_MainMenu", Break::kFolderBecomesAFile, "not a directory"},
                      NoticeCase{"PlayWithAFolderReplacedByAFile", "_GamePlay", Break::kFolderBecomesAFile, "not a directory"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
