#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/detail/FileLock.h"

class Log;

// The recorded levels in `replays/` of the data directory:
//   <mode>-<level>-YYYY-MM-DD-HH-MM-SS.pzreplay   the latest runs, by local time; the 20 newest
//                                                 are kept, older ones removed as new ones come
//   best-<mode>-<level>.pzreplay                  each level's best run, never removed
// Every file is written by atomic replacement, so a game killed mid-write leaves the file as it
// was (or no file) and the others untouched; only the holder of the data directory's lock writes
// here, and it clears what a killed writer left. A second game on the directory, or a run with
// no data directory, keeps nothing and says so once.
class ReplayArchive {
public:
    static constexpr const char* kFolder = "replays";
    static constexpr int kKeptLatest = 20;

    ReplayArchive(std::optional<std::filesystem::path> dataDirectory, Log& log, detail::FolderAccess access);

    // Keeps the run of the level playing now as that level's best, once its recording is
    // written; when its recording has already been written (the level has ended), at once. The
    // game calls it when a run beats the level's best:
    //   ReplayArchive::KeepAsBest("mission", 3);
    // with the mode words of the file names ("free", "test", "career", "mission") and the
    // level's number (1 for free roam and the career). A level that is not being recorded, or
    // whose recording cannot be replayed (a script acted on it), keeps no best, with a log line.
    static void KeepAsBest(std::string_view mode, int level);
    void KeepBest(std::string_view mode, int level);

    // The recorder's side. A level began; its recording will be kept by Keep, or dropped.
    void BeginLevel(std::string mode, int level);
    // Writes the level's recording as its latest run (and its best when asked), removes the
    // oldest runs past kKeptLatest, and returns the file written; nothing (and a log line) when
    // it cannot be written.
    std::optional<std::filesystem::path> Keep(std::string_view bytes, std::time_t when);
    // The level ended unkept: it cannot be replayed.
    void Drop();

    // Whether recordings are written at all, and why not.
    bool writable() const { return whyNot_.empty(); }
    const std::string& whyNotWritable() const { return whyNot_; }
    const std::filesystem::path& folder() const { return folder_; }

    static std::string LatestName(std::string_view mode, int level, std::time_t when);
    static std::string BestName(std::string_view mode, int level);

private:
    struct Level {
        std::string mode;
        int level = 0;
        bool operator==(const Level&) const = default;
    };
    bool WriteFile(const std::filesystem::path& path, std::string_view bytes);
    void Prune();

    Log& log_;
    std::filesystem::path folder_;
    std::string whyNot_;
    std::optional<Level> playing_;
    bool bestAsked_ = false;  // for the level playing
    // The level and file of the last recording kept, for a best asked for after its end.
    std::optional<Level> lastKept_;
    std::filesystem::path lastKeptFile_;
};
