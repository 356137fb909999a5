/*
 * Checks that saved preferences outlive the engine or process that wrote them. One test carries
 * values from one engine to the next through prefs.json, and another feeds the engine damaged
 * files, expecting defaults, a log line and the old bytes under a new name. The longest forks a
 * writer, kills it while it saves, and compares the file with what the writer reported over a
 * pipe. The file tests share a fixture with its own temporary folder; the last test uses the
 * in-memory store and no folder.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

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
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // an engine opens it.
    void Write(const std::string& text) const { std::ofstream(dir / "prefs.json") << text; }
    std::vector<fs::path> Aside() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir)) {
            if (e.path().filename().string().starts_with("prefs.json.corrupt-")) out.push_back(e.path());
        }
        return out;
    }

    TempDir temp;
    // Bound to temp's path, so temp has to stay declared above it.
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
    // The block has ended the first engine by now, so the two never compete for the folder's lock.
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
    // A 1.5 parses and is then refused for its kind, whereas 1e400 exceeds a double and fails in
    // the parser, which is why that report carries a line number.
    const Case cases[] = {
        {"{\"format\": 1,\n \"ints\": {\"Coins\": 5,}\n}", "prefs.json:2:"},
        {"{\"format\": 2, \"ints\": {}, \"strings\": {}}", "\"format\" is not 1"},
        {"{\"format\": 1, \"ints\": {\"Coins\": 1.5}}", "key \"Coins\" in \"ints\" is not an integer"},
        {"{\"format\": 1, \"strings\": {\"name\": 3}}", "key \"name\" in \"strings\" is not a string"},
        {"[1, 2]", "expected an object"},
        {"{\"format\": 1,\n \"ints\": {\"Coins\": 1e400}}", "prefs.json:2: at \"ints.Coins\": number overflow parsing '1e400'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Clears what the previous case left, so the count of one below belongs to this case
        // alone.
        for (auto& p : Aside()) fs::remove(p);
        Write(c.text);
        Engine engine(WithFileStore());
        const Log& log = engine.log();
        EXPECT_EQ(engine.prefs().GetInt("Coins", 0), 0);
        EXPECT_TRUE(log.Contains(c.reported)) << log.lines().back().text;
        ASSERT_EQ(Aside().size(), 1u);
        std::ifstream kept(Aside()[0]);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), c.text);  // the user's bytes, untouched
        // Moving the bad file aside must leave the store able to save, so a change has to produce
        // a new prefs.json.
        engine.prefs().SetInt("Coins", 1);
        engine.Frame(0.02);
        std::ifstream fresh(dir / "prefs.json");
        EXPECT_NE(std::string(std::istreambuf_iterator<char>(fresh), {}).find("\"Coins\": 1"), std::string::npos);
    }
}

// A writer that saves every frame is killed at 100 random instants. Each time prefs.json
// parses and holds the state of the writer's last completed flush or of the one it was in; the
// lock dies with the writer, so the next store owns the directory and has nothing to clean up.
TEST_F(PrefsTest, WriterKilledAtRandomInstantsLeavesTheLastOrTheFlushInProgress) {
    // The fixed seed repeats the same delays on each run, though scheduling still shifts where a
    // kill lands.
    std::mt19937 rng(42);
    std::int32_t inFile = 0;  // the counter prefs.json holds; 0 before the first write
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int reports[2];
        ASSERT_EQ(::pipe(reports), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves only through _exit or the kill, so it never tears down its copy of the
        // fixture or runs on into the parent's checks.
        if (child == 0) {
            ::close(reports[0]);
            Log log;
            log.SetEcho(false);
            FilePrefsStore store(dir, log);
            if (!store.writable()) ::_exit(3);
            // Counting resumes from the file: if it holds 40, this writer starts at 41.
            for (std::int32_t n = store.GetInt("n", 0) + 1;; ++n) {
                // All three values derive from n, so a file mixing two states would contradict
                // itself. The text length runs from 0 to 3999 and wraps, giving 1 at n = 4001, so
                // the file shrinks as well as grows.
                store.SetInt("n", n);
                store.SetInt("twice", 2 * n);
                store.SetString("text", std::string(static_cast<std::size_t>(n % 4000), 'x'));
                if (!store.Flush()) ::_exit(4);
                // Told once the flush has returned, so the file may be one state ahead of this.
                if (::write(reports[1], &n, sizeof n) != sizeof n) ::_exit(5);
            }
        }
        ::close(reports[1]);
        std::int32_t n = 0, reported = 0;
        // The instant is counted from the writer's first flush, so that every kill lands while it writes.
        bool wrote = ::read(reports[0], &n, sizeof n) == sizeof n;
        if (wrote) ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, 3000)(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Drains the reports still in the pipe: after 41, 42 and 43, reported ends at 43. The loop
        // ends because the parent closed its own write end and the child is dead; with either end
        // open, read would block.
        for (reported = n; ::read(reports[0], &n, sizeof n) == sizeof n;) reported = n;
        ::close(reports[0]);
        // Asserted only after the child is reaped and the pipe closed, so a failed round leaves
        // neither behind.
        ASSERT_TRUE(wrote) << "the writer ended before its first flush, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself: " << status;
        ASSERT_GT(reported, inFile);

        std::ifstream in(dir / "prefs.json");
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << "a torn prefs.json";
        inFile = doc["ints"]["n"].get<std::int32_t>();
        // With 43 reported, the file may hold 44 if the kill fell between that flush and its
        // report.
        EXPECT_TRUE(inFile == reported || inFile == reported + 1) << inFile << " in the file, " << reported << " reported";
        EXPECT_EQ(doc["ints"]["twice"], 2 * inFile);
        EXPECT_EQ(doc["strings"]["text"].get<std::string>().size(), static_cast<std::size_t>(inFile % 4000));

        Log log;
        log.SetEcho(false);
        {
            // Scoped so that the lock is released before the next round's writer, which exits with
            // 3 if it cannot write.
            FilePrefsStore store(dir, log);
            EXPECT_TRUE(store.writable()) << (log.lines().empty() ? "" : log.lines().back().text);
            EXPECT_EQ(store.GetInt("n"), inFile);
        }
        EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
        std::vector<std::string> left;
        for (auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
        std::sort(left.begin(), left.end());
        // The list is exact, so a temporary file surviving from the killed writer would fail here.
        EXPECT_EQ(left, (std::vector<std::string>{FilePrefsStore::kLockFileName, "prefs.json"}));
    }
}

TEST(MemoryPrefsTest, KeyHoldsOneKindAndOnlyChangesMakeItDirty) {
    MemoryPrefsStore prefs;
    prefs.SetInt("Coins", 10);
    EXPECT_TRUE(prefs.dirty());
    prefs.Flush();
    // Setting the value already held, just after a flush, must leave the store clean.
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
