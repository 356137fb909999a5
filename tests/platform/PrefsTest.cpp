#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "EngineFixture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class PrefsTest : public ::testing::Test {
protected:

    EngineOptions WithFileStore() const {
        EngineOptions options;
        options.echoLog = false;
        options.dataDirectory = dir;
        return options;
    }
    void Write(const std::string& text) const { std::ofstream(dir / "prefs.json") << text; }
    std::vector<fs::path> Aside() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir)) {
            if (e.path().filename().string().starts_with("prefs.json.corrupt-")) out.push_back(e.path());
        }
        return out;
    }

    TempDir temp;
    const fs::path& dir = temp.path();
};

TEST_F(PrefsTest, ValuesChangedInAFrameSurviveANewEngineOnTheSameFolder) {
    {
        Engine engine(WithFileStore());
        engine.prefs().SetInt("Coins", 250);
        engine.prefs().SetString("name", "Ada");
        engine.Frame(1.0 / 60);  // flushed at the end of the frame
        EXPECT_FALSE(engine.prefs().dirty());
        ASSERT_TRUE(fs::exists(dir / "prefs.json"));
    }
    Engine again(WithFileStore());
    EXPECT_EQ(again.prefs().GetInt("Coins", 0), 250);
    EXPECT_EQ(again.prefs().GetString("name", ""), "Ada");
    EXPECT_EQ(again.prefs().GetInt("XP", 7), 7);
    EXPECT_EQ(again.prefs().GetInt("name", 3), 3);  // a string read as a number gives the default
}

TEST_F(PrefsTest, UnreadableFileIsMovedAsideReportedAndTheGameStartsFromDefaults) {
    struct Case {
        std::string text;
        std::string reported;
    };
    const Case cases[] = {
        {"{\"format\": 1,\n \"ints\": {\"Coins\": 5,}\n}", "prefs.json:2:"},
        {"{\"format\": 2, \"ints\": {}, \"strings\": {}}", "\"format\" is not 1"},
        {"{\"format\": 1, \"ints\": {\"Coins\": 4294967296}}", "key \"Coins\" in \"ints\" is not a 32-bit integer"},
        {"{\"format\": 1, \"strings\": {\"name\": 3}}", "key \"name\" in \"strings\" is not a string"},
        {"[1, 2]", "expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (auto& p : Aside()) fs::remove(p);
        Write(c.text);
        Engine engine(WithFileStore());
        const Log& log = engine.log();
        EXPECT_EQ(engine.prefs().GetInt("Coins", 0), 0);
        EXPECT_TRUE(log.Contains(c.reported)) << log.lines().back().text;
        ASSERT_EQ(Aside().size(), 1u);
        std::ifstream kept(Aside()[0]);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), c.text);  // the user's bytes, untouched
        engine.prefs().SetInt("Coins", 1);
        engine.Frame(0.02);
        std::ifstream fresh(dir / "prefs.json");
        EXPECT_NE(std::string(std::istreambuf_iterator<char>(fresh), {}).find("\"Coins\": 1"), std::string::npos);
    }
}

// A writer killed at random moments always leaves a file that parses and holds a state that was
// once written in full.
TEST_F(PrefsTest, WriterKilledMidWriteNeverLeavesATornFile) {
    std::mt19937 rng(42);
    int lastSeen = -1;
    for (int round = 0; round < 25; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Log log;
            log.SetEcho(false);
            FilePrefsStore store(dir, log);
            int start = store.GetInt("n", 0);
            for (int n = start + 1;; ++n) {
                store.SetInt("n", n);
                store.SetInt("twice", 2 * n);
                store.SetString("text", std::string(static_cast<std::size_t>(n % 4000), 'x'));
                store.Flush();
            }
        }
        ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(2000, 30000)(rng)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        Log log;
        log.SetEcho(false);
        FilePrefsStore store(dir, log);
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(Aside().empty()) << (log.lines().empty() ? "" : log.lines().back().text);
        if (!store.HasKey("n")) continue;  // killed before its first write: nothing was written yet
        int n = store.GetInt("n", 0);
        EXPECT_EQ(store.GetInt("twice", -1), 2 * n);
        EXPECT_EQ(store.GetString("text", "?").size(), static_cast<std::size_t>(n % 4000));
        EXPECT_GE(n, lastSeen);
        lastSeen = n;
    }
    EXPECT_GT(lastSeen, 0);
}

TEST(MemoryPrefsTest, KeyHoldsOneKindAndOnlyChangesMakeItDirty) {
    MemoryPrefsStore prefs;
    prefs.SetInt("Coins", 10);
    EXPECT_TRUE(prefs.dirty());
    prefs.Flush();
    prefs.SetInt("Coins", 10);
    EXPECT_FALSE(prefs.dirty());
    prefs.SetString("Coins", "ten");
    EXPECT_EQ(prefs.GetInt("Coins", -1), -1);
    EXPECT_EQ(prefs.GetString("Coins"), "ten");
    prefs.DeleteKey("Coins");
    EXPECT_FALSE(prefs.HasKey("Coins"));
    EXPECT_EQ(prefs.GetInt("coins", 4), 4);  // keys are case-sensitive
}

}  // namespace
