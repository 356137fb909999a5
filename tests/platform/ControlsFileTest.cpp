#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/ControlsFile.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "support/TempDir.h"

namespace {

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

// A whole file as the game writes it, with `member` replaced by `value` (or dropped when value is
// empty), one member a line: line 1 "{", line 2 "format", then the actions from line 3.
std::string FileWith(const std::string& member, const std::string& value) {
    const std::pair<const char*, const char*> members[] = {
        {"format", "1"},
        {"accelerate", R"(["Up", "W", "DPadUp"])"},
        {"brake", R"(["Down", "S", "DPadDown"])"},
        {"steerLeft", R"(["Left", "A", "DPadLeft"])"},
        {"steerRight", R"(["Right", "D", "DPadRight"])"},
        {"handbrake", R"(["Space", "", ""])"},
        {"pause", R"(["Escape", "", "PadStart"])"},
    };
    std::string text = "{\n";
    bool first = true;
    for (const auto& [name, stored] : members) {
        std::string v = name == member ? value : stored;
        if (v.empty()) continue;
        text += std::string(first ? "  " : ", ") + "\"" + name + "\": " + v + "\n";
        first = false;
    }
    if (member == "extra") text += ", " + value + "\n";
    return text + "}\n";
}

TEST(ControlsFileTest, WhatIsWrittenReadsBackAsIt) {
    TempDir temp;
    ControlsFile file(temp.path());
    Log log;
    log.SetEcho(false);
    KeyBindings bindings;
    bindings.Bind(DrivingAction::Accelerate, 0, "i");
    bindings.Bind(DrivingAction::Handbrake, 2, "PadX");
    ASSERT_EQ(file.Write(bindings), "");
    std::optional<KeyBindings> read = file.Read(log);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, bindings);
    EXPECT_EQ(read->Of(DrivingAction::Accelerate)[0], "I");
    EXPECT_TRUE(log.lines().empty());
    const std::string text = Slurp(file.path());
    EXPECT_LT(text.find("\"steerLeft\""), text.find("\"handbrake\"")) << "written in the card's order, not the alphabet's";
}

// A file that does not hold a whole set of bindings is ignored with one line naming the file and
// the line at fault, and the game drives with the defaults.
TEST(ControlsFileTest, AMalformedFileIsIgnoredWithOneLineNamingFileAndLine) {
    struct Case {
        const char* name;
        std::string text;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"not JSON", "{\n  \"format\": 1,\n  \"accelerate\": [\"Up\"\n}\n", 4, ""},
        {"a name the game never reads", FileWith("brake", R"(["Down", "Hyperspace", "DPadDown"])"), 4, "Hyperspace is no key"},
        {"a name that would break the log line", FileWith("brake", R"(["Down", "Hyper\nspace", "DPadDown"])"), 4,
         "Hyper?space is no key"},
        {"a key bound twice", FileWith("steerRight", R"(["Right", "W", "DPadRight"])"), 6, "W is bound twice"},
        {"a menu's key", FileWith("handbrake", R"(["Return", "", ""])"), 7, "kept for the menus"},
        {"Escape for driving", FileWith("accelerate", R"(["Escape", "W", "DPadUp"])"), 3, "Escape is kept for the menus"},
        {"too few places", FileWith("pause", R"(["Escape", "PadStart"])"), 8, "is not a list of 3 names"},
        {"an unknown action", FileWith("extra", R"("jump": ["J", "", ""])"), 9, "\"jump\" is no action"},
        {"a missing action", FileWith("brake", ""), 1, "\"brake\" is missing"},
        {"another format", FileWith("format", "2"), 2, "\"format\" is not 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir temp;
        ControlsFile file(temp.path());
        Put(file.path(), c.text);
        Log log;
        log.SetEcho(false);
        EXPECT_FALSE(file.Read(log));
        ASSERT_EQ(log.lines().size(), 1u);
        const std::string& line = log.lines().front().text;
        EXPECT_NE(line.find(file.path().string() + ":" + std::to_string(c.line) + ":"), std::string::npos) << line;
        EXPECT_NE(line.find(c.says), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << "one line: " << line;
        EXPECT_EQ(Slurp(file.path()), c.text) << "the player's file is left as it was";
    }
}

// The engine reads the file at start and writes each change there, but only when it holds the
// data directory: a second game on the same folder drives with the file's keys and keeps its own
// changes for the run.
TEST(ControlsFileTest, OnlyTheHolderOfTheDataDirectoryWritesTheBindings) {
    TempDir temp;
    {
        KeyBindings stored;
        stored.Bind(DrivingAction::Brake, 0, "K");
        ASSERT_EQ(ControlsFile(temp.path()).Write(stored), "");
    }
    const std::string before = Slurp(temp / ControlsFile::kFileName);
    for (bool writable : {false, true}) {
        SCOPED_TRACE(writable ? "the holder" : "a second game");
        EngineOptions options;
        options.echoLog = false;
        Engine engine(std::move(options));
        engine.playerInput().UseControlsFile(temp.path(), writable, engine.log());
        EXPECT_EQ(engine.playerInput().bindings().Of(DrivingAction::Brake)[0], "K");
        engine.playerInput().Rebind(DrivingAction::Accelerate, 0, "J");
        std::optional<KeyBindings> now = ControlsFile(temp.path()).Read(engine.log());
        ASSERT_TRUE(now);
        EXPECT_EQ(now->Of(DrivingAction::Accelerate)[0], writable ? "J" : "Up");
        if (!writable) {
            EXPECT_EQ(Slurp(temp / ControlsFile::kFileName), before);
        }
    }
}

}  // namespace
