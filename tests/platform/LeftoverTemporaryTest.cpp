// The temporary files that the data directory's atomic writers leave when the process dies
// mid-write: each writer's is removed by the next start that holds the directory's lock, and only
// those; a start that does not hold it leaves everything as it was.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NetFixture.h"
#include "platform/PrefsStore.h"
#include "platform/PromoFileStore.h"
#include "platform/WindowStateFile.h"
#include "platform/detail/AtomicFile.h"
#include "support/ChildProcess.h"
#include "support/FolderSnapshot.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every name under `folder`, folders included, sorted.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder)) names.push_back(fs::relative(e.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

void Start(const fs::path& dir) {
    EngineOptions options = QuietOptions();
    options.dataDirectory = dir;
    Engine engine(std::move(options));
}

TEST(LeftoverTemporaryTest, EachWritersLeftoverGoesAtTheOwnersStartAndEveryOtherFileStays) {
    // What the writers leave: "<file>.tmp-<process id>", beside the file.
    const std::vector<std::string> leftovers = {
        "prefs.json.tmp-123",      "window.json.tmp-4567",   "remote-config.json.tmp-89",
        "promo/descriptor.json.tmp-1", "promo/icons.json.tmp-22", "promo/icon-0.tmp-333", "promo/icon-17.tmp-4",
    };
    // The user's, or no writer's: near misses of the pattern, other folders' names, a link and a
    // folder at a writer's name.
    const std::vector<std::string> others = {
        "notes.txt",
        "prefs.json.tmp-old",
        "prefs.json.tmp-",
        "prefs.json.tmp-12.bak",
        "prefs.json.tmp-12345678901",
        "window.json.tmp-12x",
        "config.json.tmp-5",
        "icon-0.tmp-5",
        "promo/icon-x.tmp-5",
        "promo/icon-.tmp-5",
        "promo/remote-config.json.tmp-5",
        "promo/descriptor.json.corrupt-20240101-000000",
        "screenshots/pizzacab-1.png",
        "screenshots/prefs.json.tmp-5",
    };
    for (bool owner : {true, false}) {
        SCOPED_TRACE(owner ? "a start that holds the lock" : "a start while another game holds it");
        TempDir temp;
        const fs::path& dir = temp.path();
        fs::create_directories(dir / "promo");
        fs::create_directories(dir / "screenshots");
        std::ofstream(dir / FilePrefsStore::kLockFileName).flush();  // left by an earlier start
        for (const auto& name : leftovers) std::ofstream(dir / name) << "half a write";
        for (const auto& name : others) std::ofstream(dir / name) << "the user's";
        fs::create_symlink(dir / "notes.txt", dir / "remote-config.json.tmp-77");
        fs::create_directories(dir / "window.json.tmp-5" / "inside");
        Log firstLog;
        firstLog.SetEcho(false);
        std::unique_ptr<FilePrefsStore> firstGame;
        if (!owner) {
            firstGame = std::make_unique<FilePrefsStore>(dir, firstLog);
            ASSERT_TRUE(firstGame->ownsDataDirectory());
        }
        const FolderSnapshot before = FolderSnapshot::Of(dir);
        const std::vector<std::string> namesBefore = Names(dir);

        Start(dir);

        if (!owner) {
            EXPECT_EQ(FolderSnapshot::Of(dir), before);
            continue;
        }
        std::vector<std::string> expected;
        std::copy_if(namesBefore.begin(), namesBefore.end(), std::back_inserter(expected), [&](const std::string& name) {
            return std::find(leftovers.begin(), leftovers.end(), name) == leftovers.end();
        });
        EXPECT_EQ(Names(dir), expected);
        for (const auto& name : others) EXPECT_EQ(Slurp(dir / name), "the user's") << name;
        EXPECT_EQ(fs::read_symlink(dir / "remote-config.json.tmp-77"), dir / "notes.txt");
    }
}

// The remote configuration at /config/G: a document of a few kilobytes, so that its write is
// caught well inside.
std::string RemoteDocument(int generation) {
    std::string doc = R"({"coins": )" + std::to_string(generation);
    for (int i = 0; i < 300; ++i) doc += ", \"key" + std::to_string(i) + "\": " + std::to_string(i);
    return doc + "}";
}

void ConfigRoutes(httplib::Server& s, LoopbackServer&) {
    s.Get(R"(/config/(\d))", [](const httplib::Request& q, httplib::Response& r) {
        r.set_content(RemoteDocument(std::stoi(q.matches[1])), "application/json");
    });
}

// Each atomic writer of the data directory, called as the game calls it, writing generation G of
// its file: 1 is the file that stands, 2 the write that is killed.
struct Writer {
    const char* file;  // relative to the data directory
    std::function<void(const fs::path& dir, int generation)> write;
};

// A child that writes more than this many bytes to any file is killed (SIGKILL) as its write
// crosses the limit: so the kill lands inside the temporary file's write, every time.
constexpr rlim_t kKillAtByte = 8;

void KillAtTheLimit(int) { ::kill(::getpid(), SIGKILL); }

TEST(LeftoverTemporaryTest, AWriterKilledMidWriteLeavesTheOldFileAndTheNextStartRemovesItsTemporary) {
    // Started only for the writer that downloads: a child forked while another thread runs can
    // find a lock that thread held (the sanitizers' allocator's among them) taken for ever.
    std::optional<LoopbackServer> server;
    auto quietLog = [] {
        auto log = std::make_unique<Log>();
        log->SetEcho(false);
        return log;
    };
    const std::vector<Writer> writers = {
        {"prefs.json",
         [&](const fs::path& dir, int g) {
             auto log = quietLog();
             FilePrefsStore store(dir, *log);
             store.SetString("text", std::string(4000, static_cast<char>('a' + g)));
             store.Flush();
         }},
        {"window.json",
         [](const fs::path& dir, int g) {
             WindowStateFile(dir).Write(WindowState{.width = 1000 + g, .height = 700, .x = {}, .y = {}, .fullscreen = false});
         }},
        {"remote-config.json",
         [&](const fs::path& dir, int g) {
             EngineOptions options = QuietOptions();
             options.dataDirectory = dir;
             if (!server) server.emplace(ConfigRoutes);
             options.settings.Set("remoteConfigUrl", server->Url("/config/" + std::to_string(g)));
             Engine engine(std::move(options));
             FramesUntil(engine, [&] { return engine.web().activeCount() == 0; });
         }},
        {"promo/descriptor.json",
         [&](const fs::path& dir, int g) {
             auto log = quietLog();
             PromoFileStore(dir, *log, detail::FolderAccess::kOwned)
                 .WriteSettingsFile(R"({"Version": )" + std::to_string(g) + R"(, "AppsList-Linux": []})");
         }},
        {"promo/icons.json",
         [&](const fs::path& dir, int g) {
             auto log = quietLog();
             PromoFileStore(dir, *log, detail::FolderAccess::kOwned).BeginVersion(g);
         }},
        {"promo/icon-0",
         [&](const fs::path& dir, int g) {
             auto log = quietLog();
             PromoFileStore(dir, *log, detail::FolderAccess::kOwned).WriteImage(0, std::string(100000, static_cast<char>(g)));
         }},
    };
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.file);
        TempDir temp;
        const fs::path& dir = temp.path();
        const fs::path file = dir / writer.file;
        writer.write(dir, 1);
        const std::string old = Slurp(file);
        ASSERT_GT(old.size(), kKillAtByte);

        ChildRun run = RunInChild([&](int) {
            ::signal(SIGXFSZ, KillAtTheLimit);
            rlimit limit{kKillAtByte, kKillAtByte};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            writer.write(dir, 2);
            return 0;
        });
        ASSERT_EQ(run.signal, SIGKILL) << "the writer was not killed mid-write: exit " << run.exitCode;
        EXPECT_EQ(Slurp(file), old);
        std::vector<fs::path> left;
        for (const auto& e : fs::directory_iterator(file.parent_path())) {
            if (detail::IsLeftoverTemporary(e.path(), file)) left.push_back(e.path());
        }
        ASSERT_EQ(left.size(), 1u) << "the kill came before or after the temporary file was written";
        EXPECT_EQ(fs::file_size(left[0]), kKillAtByte);

        Start(dir);
        EXPECT_FALSE(fs::exists(left[0]));
        EXPECT_EQ(Slurp(file), old);
    }
}

}  // namespace
