/*
 * Checks that recorded runs survive being written, read back and stored. Frames go one by one into
 * a ReplayFrameStream, EncodeReplay joins them with a header into bytes, and DecodeReplay must
 * return the same values or refuse the bytes with a message that starts with the file name. A log
 * digest is checked to depend on the lines it covers and not on how often it caught up. The
 * archive tests use short plain texts as recordings: BeginLevel opens a level, then Keep writes
 * its recording or Drop discards it, and the tests look at the files that remain.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/ReplayArchive.h"
#include "platform/ReplayFile.h"
#include "support/TempDir.h"

namespace {

using Fed = Input::Fed;

// Fills the header with values that a careless encoding would change: integers above the signed
// 64-bit range, a fraction with no short decimal form, quotes inside a file's text, and settings
// of four value types.
Replay Header() {
    Replay r;
    r.gameVersion = "0.1.0";
    r.rules = "0123456789abcdef";
    r.mode = "mission";
    r.level = 3;
    r.recordedAt = "2027-01-01 21:10:05";
    // This is 2^64 - 1. Read as a signed number it would become -1, and passed through a double it
    // would round up to 2^64, so either slip shows in the comparison.
    r.seed = 18446744073709551615ULL;
    r.startScene = "Splash";
    r.settings = {{"pauseOnFocusLoss", true}, {"adLoadSeconds", 0.1 / 3}, {"storeAddress", std::string("x")}, {"n", 7}};
    r.prefs = {{"Total_Coins", 150}, {"name", std::string("Ann")}};
    r.remoteConfig = {{"AdPriority0", 2.0}, {"CB_promotion", true}};
    r.reachable = false;
    r.startFiles = {{"controls.json", "{\"steerLeft\": \"J\"}"}};
    r.levelBuild = 2;
    r.levelFrame = 1;
    r.ending = {"scene LoadScreen", 12, 0xFEDCBA9876543210ULL, 42};
    return r;
}

// Frames as a script, a window and a busy frame make them: repeated steps, steps in whole
// nanoseconds, steps that are no such thing, every kind of input, more inputs than a frame's
// first byte counts.
std::vector<Replay::Frame> Frames() {
    // The step 0.016666666 is exactly 16,666,666 nanoseconds, while 1.0 / 60 and 0.1 / 3 fall
    // between two nanoseconds, so rounding them to whole ones would lose bits.
    std::vector<Replay::Frame> frames = {
        {1.0 / 60, {}},
        {1.0 / 60, {{.kind = Fed::Kind::KeyDown, .name = "Up"}, {.kind = Fed::Kind::KeyTap, .name = "Keypad Enter"}}},
        {0.016666666, {{.kind = Fed::Kind::PointerDown, .at = {640.5f, -3.25f}}, {.kind = Fed::Kind::PointerUp, .at = {1, 2}}}},
        {0.1 / 3, {{.kind = Fed::Kind::Axis, .name = "LeftX", .value = -0.75f}, {.kind = Fed::Kind::Focus, .value = 0}}},
        {0.1, {{.kind = Fed::Kind::PointerMove, .at = {3, 4}}, {.kind = Fed::Kind::Focus, .value = 1}, {.kind = Fed::Kind::KeyUp, .name = "Up"}}},
        {0.1, {}},
    };
    Replay::Frame busy{0.0005, {}};
    // Even indexes give PadA and odd ones A, so neighbours always differ and a lost or swapped
    // input shows up when the frames are compared.
    for (int i = 0; i < 200; ++i) busy.fed.push_back({.kind = Fed::Kind::KeyTap, .name = i % 2 ? "A" : "PadA"});
    frames.push_back(busy);
    return frames;
}

// Frames are added in playing order. They reach the encoder through the stream, so the header
// passed in needs no frames of its own.
std::string Encoded(const Replay& header, const std::vector<Replay::Frame>& frames) {
    ReplayFrameStream stream;
    for (const Replay::Frame& f : frames) stream.Add(f.step, f.fed);
    return EncodeReplay(header, stream);
}

// Turns the outcome of decoding into text that a test can compare: the error's message, or
// "accepted" when nothing was thrown. Only ReplayError counts as a refusal; an exception of
// another type escapes and fails the test.
std::string RefusalOf(const std::string& bytes) {
    try {
        DecodeReplay(bytes, "run.pzreplay");
    } catch (const ReplayError& e) {
        return e.what();
    }
    return "accepted";
}

TEST(ReplayFileTest, AFileReadsBackAsWritten) {
    std::vector<Replay::Frame> frames = Frames();
    Replay back = DecodeReplay(Encoded(Header(), frames), "run.pzreplay");
    Replay h = Header();
    EXPECT_EQ(back.gameVersion, h.gameVersion);
    EXPECT_EQ(back.rules, h.rules);
    EXPECT_EQ(back.mode, h.mode);
    EXPECT_EQ(back.level, h.level);
    EXPECT_EQ(back.seed, h.seed);
    EXPECT_EQ(back.startScene, h.startScene);
    EXPECT_EQ(back.settings, h.settings);
    EXPECT_EQ(back.prefs, h.prefs);
    EXPECT_EQ(back.remoteConfig, h.remoteConfig);
    EXPECT_EQ(back.reachable, h.reachable);
    EXPECT_EQ(back.startFiles, h.startFiles);
    EXPECT_EQ(back.levelBuild, h.levelBuild);
    EXPECT_EQ(back.levelFrame, h.levelFrame);
    EXPECT_EQ(back.ending.how, h.ending.how);
    EXPECT_EQ(back.ending.logDigest, h.ending.logDigest);
    // A wrong count has to stop the test here, because the loop below indexes both lists with the
    // same i. The check on each frame's inputs does the same for j.
    ASSERT_EQ(back.frames.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // The step to the bit: a replay that moves one frame's last bit plays another game.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(back.frames[i].step), std::bit_cast<std::uint64_t>(frames[i].step)) << i;
        ASSERT_EQ(back.frames[i].fed.size(), frames[i].fed.size()) << i;
        for (std::size_t j = 0; j < frames[i].fed.size(); ++j) {
            const Fed &a = back.frames[i].fed[j], &b = frames[i].fed[j];
            // All fields are compared, even those the kind of input does not use, so the decoder
            // must leave these at their defaults. The floats are compared exactly.
            EXPECT_TRUE(a.kind == b.kind && a.name == b.name && a.at.x == b.at.x && a.at.y == b.at.y && a.value == b.value)
                << "frame " << i << ", input " << j;
        }
    }
}

TEST(ReplayFileTest, AQuietFrameTakesOneByteAndAWindowedOneAFew) {
    ReplayFrameStream stream;
    stream.Add(1.0 / 60, {});
    // The first frame has no earlier step to repeat, so its size is taken out and only the growth
    // caused by the second, identical frame is held to one byte.
    std::size_t first = stream.bytes().size();
    stream.Add(1.0 / 60, {});
    EXPECT_EQ(stream.bytes().size() - first, 1u);
    std::size_t before = stream.bytes().size();
    stream.Add(16'683'114 / 1e9, {});  // a frame of the window's clock, measured in nanoseconds
    // Five bytes is less than the eight of a raw double, so a step in whole nanoseconds has to be
    // stored in a shorter form.
    EXPECT_LE(stream.bytes().size() - before, 5u);
}

TEST(ReplayFileTest, DamagedFilesAndOtherFormatsAreRefusedNamingTheFile) {
    const std::string good = Encoded(Header(), Frames());
    std::string flipped = good;
    // Exclusive-or with 0x20 flips one bit, so the byte is sure to differ from what it was,
    // whatever it held.
    flipped[good.size() / 2] ^= 0x20;
    std::string otherFormat = good;
    // Letters take offsets 0 to 7, so offset 8 is the first byte after them. The expected message
    // is the one about the format, not the one about the checksum.
    otherFormat[8] = 2;  // the format follows the 8 letters
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"cut short", good.substr(0, good.size() - 20), "run.pzreplay: the replay is damaged (its checksum does not match"},
        {"a byte changed", flipped, "run.pzreplay: the replay is damaged (its checksum does not match"},
        {"another format", otherFormat, "run.pzreplay: a replay of format 2; this game plays format 1 only"},
        {"not a replay", "{\"format\": 1}", "run.pzreplay: not a pizzacab replay"},
        {"empty", "", "run.pzreplay: not a pizzacab replay"},
    };
    for (const Case& c : cases) {
        std::string refusal = RefusalOf(c.bytes);
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test; whatever follows the prefix in the message is left open.
        EXPECT_EQ(refusal.rfind(c.says, 0), 0u) << c.name << ": " << refusal;
        EXPECT_EQ(refusal.find('\n'), std::string::npos) << c.name;
    }
    // The unchanged bytes must pass, which shows that the refusals above come from the changes
    // made and not from the sample itself.
    EXPECT_EQ(RefusalOf(good), "accepted");
}

TEST(ReplayFileTest, TheLogDigestFollowsTheLinesWrittenSinceItsStart) {
    Log log;
    log.SetEcho(false);
    // Written before the digest starts, so it must not count: a ends with 2 lines, not 3.
    log.Info("before");
    ReplayLogDigest a, b;
    a.Start(log);
    log.Info("one");
    a.CatchUp(log);
    log.Error("two");
    a.CatchUp(log);
    // Here b starts after "one" and the first "two", so it covers only the second "two" and ends
    // with 1 line.
    b.Start(log);
    log.Error("two");
    b.CatchUp(log);
    EXPECT_EQ(a.lines(), 2u);
    EXPECT_EQ(b.lines(), 1u);
    EXPECT_NE(a.digest(), b.digest());
    // The same lines give the same digest, however they were caught up.
    Log other;
    other.SetEcho(false);
    ReplayLogDigest c;
    c.Start(other);
    other.Info("one");
    other.Error("two");
    // One call takes in both lines, where a needed two calls for the same lines.
    c.CatchUp(other);
    EXPECT_EQ(c.digest(), a.digest());
    // A line's level counts: an error is not the same line as an info of that text.
    Log third;
    third.SetEcho(false);
    ReplayLogDigest d;
    d.Start(third);
    third.Info("one");
    third.Info("two");
    d.CatchUp(third);
    EXPECT_NE(d.digest(), a.digest());
}

// --- The archive ---

class ReplayArchiveTest : public ::testing::Test {
protected:
    ReplayArchiveTest() { log.SetEcho(false); }
    // Lists the archive folder by name. A folder that was never created counts as empty, since
    // iterating over it would throw, and the names are sorted because directory order is
    // unspecified.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        if (!std::filesystem::is_directory(dir / ReplayArchive::kFolder)) return names;
        for (const auto& e : std::filesystem::directory_iterator(dir / ReplayArchive::kFolder)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A file that cannot be opened reads as an empty string, so comparing with a recording's text
    // also proves that the file exists.
    std::string Read(const std::string& name) const {
        std::ifstream in(dir / ReplayArchive::kFolder / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    TempDir dir;
    Log log;
    // 2027-01-01 12:00:00 UTC and on.
    static constexpr std::time_t kNoon = 1798804800;
};

TEST_F(ReplayArchiveTest, TheLatestTwentyRunsAreKeptAndTheBestNeverGoes) {
    ReplayArchive archive(dir.path(), log, detail::FolderAccess::kOwned);
    archive.BeginLevel("test", 2);
    archive.KeepBest("test", 2);  // asked while the level plays: written with its recording
    ASSERT_TRUE(archive.Keep("best run", kNoon));
    for (int i = 1; i <= 24; ++i) {
        // Odd runs are "free" and even ones "mission", and the level cycles through 2, 3, 4, 5, 1.
        // Run 4 is therefore mission 5, run 5 is free 1 and run 24 is mission 5, which gives the
        // names looked up below.
        archive.BeginLevel(i % 2 ? "free" : "mission", 1 + i % 5);
        ASSERT_TRUE(archive.Keep("run " + std::to_string(i), kNoon + 60 * i));
    }
    std::vector<std::string> files = Files();
    ASSERT_EQ(files.size(), 21u);  // 20 latest runs and one best
    EXPECT_EQ(Read("best-test-2.pzreplay"), "best run");
    EXPECT_EQ(Read(ReplayArchive::LatestName("mission", 5, kNoon + 60 * 24)), "run 24");
    // The oldest five went, whatever their mode: the first level's run and runs 1 to 4.
    for (const std::string& f : files) EXPECT_EQ(f.find(".tmp-"), std::string::npos) << f;
    EXPECT_FALSE(std::filesystem::exists(dir / ReplayArchive::kFolder / ReplayArchive::LatestName("test", 2, kNoon)));
    // Run 4 is the newest one removed and run 5 the oldest one kept: 25 recordings less 20 leaves
    // five to go.
    EXPECT_FALSE(std::filesystem::exists(dir / ReplayArchive::kFolder / ReplayArchive::LatestName("mission", 5, kNoon + 60 * 4)));
    EXPECT_TRUE(std::filesystem::exists(dir / ReplayArchive::kFolder / ReplayArchive::LatestName("free", 1, kNoon + 60 * 5)));
}

TEST_F(ReplayArchiveTest, TwoRunsEndingInOneSecondAreBothKept) {
    ReplayArchive archive(dir.path(), log, detail::FolderAccess::kOwned);
    for (const char* run : {"first", "second"}) {
        archive.BeginLevel("career", 1);
        // Mode, level and second are the same both times, so LatestName gives one name for both.
        // The first run keeps it and the second has to be stored under another.
        ASSERT_TRUE(archive.Keep(run, kNoon));
    }
    std::vector<std::string> files = Files();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(Read(ReplayArchive::LatestName("career", 1, kNoon)), "first");
}

TEST_F(ReplayArchiveTest, ABestAskedForAfterTheLevelEndedCopiesItsRecording) {
    ReplayArchive archive(dir.path(), log, detail::FolderAccess::kOwned);
    archive.BeginLevel("mission", 3);
    ASSERT_TRUE(archive.Keep("the run", kNoon));
    // The mismatched request comes first, so the next line also shows that it does not use up or
    // lose the recording.
    archive.KeepBest("mission", 4);  // another level: nothing to keep
    archive.KeepBest("mission", 3);
    EXPECT_EQ(Read("best-mission-3.pzreplay"), "the run");
    EXPECT_FALSE(std::filesystem::exists(dir / ReplayArchive::kFolder / "best-mission-4.pzreplay"));
    EXPECT_TRUE(log.Contains("Replays: no recording of mission 4 to keep as its best run"));
}

TEST_F(ReplayArchiveTest, OnlyTheLockHolderWrites) {
    ReplayArchive archive(dir.path(), log, detail::FolderAccess::kReadOnly);
    archive.BeginLevel("free", 1);
    EXPECT_FALSE(archive.Keep("run", kNoon));
    EXPECT_FALSE(archive.writable());
    EXPECT_EQ(archive.whyNotWritable(), "another game holds the data directory");
    EXPECT_TRUE(Files().empty());
    // Without a data directory there is nowhere to write, so Keep must fail even with owned
    // access.
    ReplayArchive none(std::nullopt, log, detail::FolderAccess::kOwned);
    none.BeginLevel("free", 1);
    EXPECT_FALSE(none.Keep("run", kNoon));
}

TEST_F(ReplayArchiveTest, ADroppedLevelIsNotKept) {
    ReplayArchive archive(dir.path(), log, detail::FolderAccess::kOwned);
    archive.BeginLevel("free", 1);
    archive.KeepBest("free", 1);
    // Dropping also cancels the pending request for a best run; otherwise the later Keep could
    // still leave a file.
    archive.Drop();
    EXPECT_FALSE(archive.Keep("run", kNoon));
    EXPECT_TRUE(Files().empty());
}

}  // namespace
