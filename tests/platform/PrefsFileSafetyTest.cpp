// What the prefs store does with whatever it finds in the data directory: numbers too large
// for it, files it may not open, things that are not files, another process on the same
// directory, and links planted where it writes.
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/PrefsStore.h"
#include "platform/detail/AtomicFile.h"
#include "platform/detail/FileLock.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string LogText(const Log& log) {
    std::string text;
    for (const auto& line : log.lines()) text += line.text + "\n";
    return text;
}

class PrefsFileSafetyTest : public ::testing::Test {
protected:
    PrefsFileSafetyTest() { log.SetEcho(false); }

    fs::path Prefs() const { return dir / "prefs.json"; }
    void Write(const std::string& text) const { std::ofstream(Prefs(), std::ios::binary) << text; }
    // Everything in the folder but the lock file, which stays once made.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) {
            if (e.path().filename() != FilePrefsStore::kLockFileName) names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir temp;
    const fs::path& dir = temp.path();
    Log log;
};

TEST_F(PrefsFileSafetyTest, IntegerOutsideThirtyTwoBitsIsRefusedForItsKeyAloneAndKeptInTheFile) {
    struct Case {
        std::string literal;
        std::optional<std::int32_t> read;  // none: refused
    };
    const Case cases[] = {
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"4294967296", std::nullopt},
        {"9223372036854775808", std::nullopt},   // 2^63: past the signed 64 bits
        {"18446744073709551615", std::nullopt},  // 2^64 - 1, which a signed read wraps to -1
        {"99999999999999999999999", std::nullopt},  // past 64 bits: parsed as a double
        {"-1e20", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.literal);
        fs::remove_all(dir);
        fs::create_directories(dir);
        Write("{\"format\": 1, \"ints\": {\"Coins\": " + c.literal + ", \"XP\": 7}, \"strings\": {\"name\": \"Ada\"}}");
        Log log;
        log.SetEcho(false);
        {
            FilePrefsStore store(dir, log);
            EXPECT_TRUE(store.writable());
            EXPECT_EQ(store.GetInt("XP"), 7);  // the rest of the file is read as ever
            EXPECT_EQ(store.GetString("name"), "Ada");
            EXPECT_EQ(Entries(), std::vector<std::string>{"prefs.json"});  // nothing moved aside
            if (c.read) {
                EXPECT_EQ(store.GetInt("Coins", 1), *c.read);
                EXPECT_TRUE(log.lines().empty()) << LogText(log);
                continue;
            }
            EXPECT_FALSE(store.HasKey("Coins"));
            ASSERT_EQ(log.lines().size(), 1u) << LogText(log);
            const std::string& line = log.lines()[0].text;
            EXPECT_NE(line.find(Prefs().string() + ": key \"Coins\" in \"ints\" is outside the 32-bit range"),
                      std::string::npos)
                << line;
            EXPECT_EQ(line.find(c.literal), std::string::npos) << "the value itself is left out: " << line;

            // Saving other keys keeps the refused value as it was, not a wrapped or rounded one.
            store.SetInt("XP", 8);
            ASSERT_TRUE(store.Flush()) << store.unsavedBecause();
            json saved = json::parse(Slurp(Prefs()));
            EXPECT_EQ(saved["ints"]["Coins"], json::parse(c.literal));
            EXPECT_EQ(saved["ints"]["XP"], 8);

            // Once the game sets the key, its own value is what the file holds.
            store.SetInt("Coins", 5);
            ASSERT_TRUE(store.Flush());
        }
        FilePrefsStore again(dir, log);
        EXPECT_EQ(again.GetInt("Coins"), 5);
        EXPECT_EQ(again.GetInt("XP"), 8);
    }
}

TEST_F(PrefsFileSafetyTest, FileThatMayNotBeOpenedIsLeftInPlaceAndTheRunSavesNothing) {
    // The tests run as root, whom file modes do not stop; the child that opens the store
    // therefore runs as the unprivileged user 65534, for whom a mode of 000 does.
    const std::string original = "{\"format\": 1, \"ints\": {\"Coins\": 5}, \"strings\": {}}\n";
    Write(original);
    fs::permissions(Prefs(), fs::perms::none);
    fs::permissions(dir, fs::perms::all);  // the child may still make its lock file
    ChildRun run = RunInChild([this](int report) {
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) return 3;
        Log log;
        log.SetEcho(false);
        FilePrefsStore store(dir, log);
        store.SetInt("Coins", 9);
        bool saved = store.Flush();
        WriteAll(report, (saved ? "saved\n" : "unsaved: " + store.unsavedBecause() + "\n") + LogText(log) +
                             "Coins " + std::to_string(store.GetInt("Coins")) + "\n");
        return 0;
    });
    ASSERT_TRUE(run.finished && run.exitCode == 0) << "exit " << run.exitCode << ", signal " << run.signal;
    EXPECT_NE(run.report.find("unsaved: cannot open " + Prefs().string() + ": Permission denied"), std::string::npos)
        << run.report;
    EXPECT_NE(run.report.find("Prefs: cannot open " + Prefs().string() +
                              ": Permission denied; it is left as it is, and this run saves nothing"),
              std::string::npos)
        << run.report;
    EXPECT_EQ(run.report.find("corrupt"), std::string::npos) << run.report;
    EXPECT_EQ(Entries(), std::vector<std::string>{"prefs.json"});
    EXPECT_EQ(fs::status(Prefs()).permissions(), fs::perms::none);
    fs::permissions(Prefs(), fs::perms::owner_read);  // so that a test run by a user may look inside
    EXPECT_EQ(Slurp(Prefs()), original);
}

TEST_F(PrefsFileSafetyTest, WhatIsNotASmallRegularFileIsReportedAndLeftAsItIs) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        std::string reported;  // after the path
        fs::file_type type;    // what stands at the name afterwards, links not followed
    };
    const std::string big = "{\"format\": 1, \"strings\": {\"pad\": \"" + std::string(FilePrefsStore::kMaxFileBytes, 'x') + "\"}}";
    const Case cases[] = {
        {"a FIFO, whose open would wait for a writer", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         " is a FIFO, not a regular file", fs::file_type::fifo},
        {"a link to /dev/zero, which never ends", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         " is a character device, not a regular file", fs::file_type::symlink},
        {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, " is a folder, not a regular file",
         fs::file_type::directory},
        {"a link to nothing", [](const fs::path& p) { fs::create_symlink(p.parent_path() / "unmounted" / "prefs.json", p); },
         " is a link to nothing", fs::file_type::symlink},
        {"a file past the cap", [&big](const fs::path& p) { std::ofstream(p) << big; },
         " holds " + std::to_string(big.size()) + " bytes or more, past the 1048576 that are read",
         fs::file_type::regular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make(Prefs());
        ChildRun run = RunInChild(
            [this](int report) {
                Log log;
                log.SetEcho(false);
                FilePrefsStore store(dir, log);
                store.SetInt("Coins", 9);
                WriteAll(report, (store.Flush() ? "saved\n" : "unsaved\n") + LogText(log));
                return 0;
            });
        ASSERT_TRUE(run.finished && run.exitCode == 0)
            << "the store did not come back (signal " << run.signal << "): " << run.report;
        EXPECT_NE(run.report.find("unsaved\nPrefs: " + Prefs().string() + c.reported +
                                  "; it is left as it is, and this run saves nothing\n"),
                  std::string::npos)
            << run.report;
        EXPECT_EQ(Entries(), std::vector<std::string>{"prefs.json"});
        EXPECT_EQ(fs::symlink_status(Prefs()).type(), c.type);
    }
}

TEST_F(PrefsFileSafetyTest, SecondStoreOnTheDirectoryReadsButNeverTouchesTheFirstOnesFiles) {
    auto first = std::make_unique<FilePrefsStore>(dir, log);
    ASSERT_TRUE(first->writable());
    first->SetInt("Coins", 5);
    ASSERT_TRUE(first->Flush());
    // The first one is caught mid-write: its temporary file stands beside prefs.json.
    const fs::path inFlight = detail::TemporaryName(Prefs());
    std::ofstream(inFlight) << "{\"format\": 1, \"ints\": {\"Coi";
    const std::string saved = Slurp(Prefs());
    {
        Log secondLog;
        secondLog.SetEcho(false);
        FilePrefsStore second(dir, secondLog);
        EXPECT_TRUE(secondLog.Contains("Prefs: another pizzacab is using the data directory " + dir.string() +
                                       " (it holds pizzacab.lock); this run reads the saved progress but saves "
                                       "nothing, and touches none of its files"))
            << LogText(secondLog);
        EXPECT_FALSE(second.writable());
        EXPECT_EQ(second.GetInt("Coins"), 5);
        EXPECT_TRUE(fs::exists(inFlight));
        second.SetInt("Coins", 9);
        EXPECT_FALSE(second.Flush());
        EXPECT_NE(second.unsavedBecause().find("another pizzacab is using the data directory"), std::string::npos);
        EXPECT_EQ(Slurp(Prefs()), saved);
        EXPECT_EQ(Slurp(inFlight), "{\"format\": 1, \"ints\": {\"Coi");
    }
    {
        // Nor does it move aside a file it cannot read: that file belongs to the first one.
        Write("not json");
        Log thirdLog;
        thirdLog.SetEcho(false);
        FilePrefsStore third(dir, thirdLog);
        EXPECT_TRUE(thirdLog.Contains("it is left as it is, since this run does not own the data directory"))
            << LogText(thirdLog);
        EXPECT_EQ(Slurp(Prefs()), "not json");
    }
    first->SetInt("Coins", 6);  // the first one goes on saving, over its own stale temporary
    ASSERT_TRUE(first->Flush()) << first->unsavedBecause();
    EXPECT_EQ(Entries(), std::vector<std::string>{"prefs.json"});
    first.reset();
    FilePrefsStore next(dir, log);  // once the first one is gone, the directory is free
    EXPECT_TRUE(next.writable());
    EXPECT_EQ(next.GetInt("Coins"), 6);
}

TEST_F(PrefsFileSafetyTest, TemporaryIsNeverWrittenThroughALinkPlantedAtItsName) {
    const fs::path victim = dir / "victim";
    std::ofstream(victim) << "someone else's file";
    {
        FilePrefsStore store(dir, log);
        fs::create_symlink(victim, detail::TemporaryName(Prefs()));  // planted after the store opened
        store.SetInt("Coins", 5);
        ASSERT_TRUE(store.Flush()) << store.unsavedBecause();  // it holds the lock: the stale name is its own
        EXPECT_EQ(Slurp(victim), "someone else's file");
        EXPECT_EQ(fs::symlink_status(Prefs()).type(), fs::file_type::regular);
        EXPECT_EQ(json::parse(Slurp(Prefs()))["ints"]["Coins"], 5);
    }
    // A writer that holds no lock refuses the name instead of removing what stands there.
    const fs::path other = dir / "other.json";
    fs::create_symlink(victim, detail::TemporaryName(other));
    std::string error = detail::ReplaceFileAtomically(other, "new", detail::StaleTemporary::kKeep);
    EXPECT_NE(error.find("cannot create " + detail::TemporaryName(other).string() + ": File exists"), std::string::npos)
        << error;
    EXPECT_EQ(Slurp(victim), "someone else's file");
    EXPECT_EQ(fs::symlink_status(detail::TemporaryName(other)).type(), fs::file_type::symlink);
    EXPECT_FALSE(fs::exists(other));
}

TEST_F(PrefsFileSafetyTest, SaveLargerThanTheReadCapIsRefusedAndTheLastGoodFileKept) {
    FilePrefsStore store(dir, log);
    store.SetString("name", "Ada");
    ASSERT_TRUE(store.Flush());
    const std::string good = Slurp(Prefs());
    store.SetString("name", std::string(FilePrefsStore::kMaxFileBytes, 'x'));
    EXPECT_FALSE(store.Flush());
    EXPECT_NE(store.unsavedBecause().find("past the 1048576 that are read back"), std::string::npos)
        << store.unsavedBecause();
    EXPECT_EQ(Slurp(Prefs()), good);
    store.SetString("name", "Bo");  // a change that fits is saved again
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(json::parse(Slurp(Prefs()))["strings"]["name"], "Bo");
}

}  // namespace
