/*
 * Checks GhostFiles against real temporary folders, comparing what it returns with the bytes found
 * on disk. Write answers with an empty string when there is nothing to report and with a reason
 * when it fails, while Read gives optional text plus a problem. The access passed at construction
 * decides whether a write reaches the replays folder or stays with that object, so each test sets
 * up the folder first and constructs GhostFiles afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/GhostFiles.h"
#include "platform/detail/AtomicFile.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(GhostFilesTest, TheLockHolderKeepsGhostsInTheReplaysFolder) {
    TempDir data;
    {
        GhostFiles files(data.path(), detail::FolderAccess::kOwned);
        EXPECT_FALSE(files.Read("best-test-1.ghost", 1024).text);
        EXPECT_EQ(files.Write("best-test-1.ghost", "first"), "");
        EXPECT_EQ(files.Write("best-test-1.ghost", "second"), "");
    }
    EXPECT_EQ(Contents(data / "replays" / "best-test-1.ghost"), "second");
    // A second object on the same folder must find the text on disk, since it shares no memory
    // with the first.
    GhostFiles next(data.path(), detail::FolderAccess::kOwned);
    EXPECT_EQ(next.Read("best-test-1.ghost", 1024).text, "second");
    // Larger than asked for: not read, and said why.
    GhostFiles::ReadResult large = next.Read("best-test-1.ghost", 3);
    // "second" is 6 bytes against a limit of 3, so the text is withheld whole, not cut to "sec".
    EXPECT_FALSE(large.text);
    EXPECT_NE(large.problem, "");
}

TEST(GhostFilesTest, AnotherGameOnTheFolderKeepsItsGhostsInMemory) {
    TempDir data;
    GhostFiles(data.path(), detail::FolderAccess::kOwned).Write("best-mission-2.ghost", "the owner's");
    GhostFiles guest(data.path(), detail::FolderAccess::kReadOnly);
    EXPECT_EQ(guest.Read("best-mission-2.ghost", 1024).text, "the owner's");
    // The guest's write also reports success; from here its own copy hides the owner's file, which
    // stays unchanged.
    EXPECT_EQ(guest.Write("best-mission-2.ghost", "the guest's"), "");
    EXPECT_EQ(guest.Read("best-mission-2.ghost", 1024).text, "the guest's");
    EXPECT_EQ(Contents(data / "replays" / "best-mission-2.ghost"), "the owner's");
    // Without a data directory, the run's ghosts live as long as the run.
    GhostFiles none(std::nullopt, detail::FolderAccess::kOwned);
    EXPECT_EQ(none.Write("best-test-3.ghost", "kept"), "");
    EXPECT_EQ(none.Read("best-test-3.ghost", 1024).text, "kept");
}

TEST(GhostFilesTest, WhileWritesAreHeldNothingIsKept) {
    TempDir data;
    GhostFiles files(data.path(), detail::FolderAccess::kOwned);
    files.Write("best-test-1.ghost", "before");
    files.HoldWrites(true);
    // A held write is dropped without an error, so an empty answer does not prove that the ghost
    // was stored.
    EXPECT_EQ(files.Write("best-test-1.ghost", "during a replay"), "");
    EXPECT_EQ(files.Read("best-test-1.ghost", 1024).text, "before");
    EXPECT_EQ(Contents(data / "replays" / "best-test-1.ghost"), "before");
}

TEST(GhostFilesTest, TheOwnerClearsWhatAWriterKilledMidWriteLeft) {
    TempDir data;
    fs::create_directories(data / "replays");
    fs::path ghost = data / "replays" / "best-test-2.ghost";
    std::ofstream(ghost) << "whole";
    // Adding 1 gives a process id other than this test's own, as another writer would have left.
    std::string leftover = "best-test-2.ghost.tmp-" + std::to_string(::getpid() + 1);
    std::ofstream(data / "replays" / leftover) << "half";
    // Shares the ".tmp-" ending but not a ghost's name, so clearing by that ending alone would
    // delete it.
    std::ofstream(data / "replays" / "notes.txt.tmp-1") << "not ours";
    GhostFiles(data.path(), detail::FolderAccess::kReadOnly);
    EXPECT_TRUE(fs::exists(data / "replays" / leftover)) << "only the lock holder clears";
    // Construction itself does the clearing, before any Read or Write.
    GhostFiles files(data.path(), detail::FolderAccess::kOwned);
    EXPECT_FALSE(fs::exists(data / "replays" / leftover));
    EXPECT_TRUE(fs::exists(data / "replays" / "notes.txt.tmp-1"));
    EXPECT_EQ(files.Read("best-test-2.ghost", 1024).text, "whole");
}

// A folder where the replays folder should be: the write fails with the reason, and nothing
// is lost.
TEST(GhostFilesTest, AWriteThatCannotBeMadeSaysWhy) {
    TempDir data;
    std::ofstream(data / "replays") << "a file where the folder goes";
    GhostFiles files(data.path(), detail::FolderAccess::kOwned);
    EXPECT_NE(files.Write("best-test-1.ghost", "ghost"), "");
    EXPECT_EQ(Contents(data / "replays"), "a file where the folder goes");
}

}  // namespace
