#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/detail/FileLock.h"

// The ghosts of the levels' best runs: small text files in the data directory's replays/
// folder ("best-test-1.ghost"), each replaced atomically as the prefs are. Only the holder of
// the data directory's lock (FolderAccess::kOwned) writes there; any other run, and a run
// without a data directory, keeps what it writes in memory and reads it back from there for the
// rest of the run. While writes are held (a replay plays) nothing is written at all.
class GhostFiles {
public:
    static constexpr const char* kFolder = "replays";
    static constexpr const char* kExtension = ".ghost";

    // With FolderAccess::kOwned, the temporaries that a writer killed mid-write left are removed.
    GhostFiles(std::optional<std::filesystem::path> dataDirectory, detail::FolderAccess access);

    struct ReadResult {
        std::optional<std::string> text{};  // nothing when no file stands there or it cannot be read
        std::string problem{};              // why it cannot be read; empty when it is absent
    };
    // The file `name` (a plain file name), read only as a regular file of at most maxBytes.
    ReadResult Read(const std::string& name, std::size_t maxBytes) const;
    // Replaces the file `name` with `text`. Empty on success, else why it failed (the old file
    // then stands as it was).
    std::string Write(const std::string& name, std::string_view text);
    // Where `name` lives, for log lines.
    std::filesystem::path PathOf(const std::string& name) const;

    // While held, Write keeps nothing anywhere (a replay must leave the player's files as they were).
    void HoldWrites(bool held) { held_ = held; }
    bool writesHeld() const { return held_; }

private:
    bool writesToDisk() const { return folder_ && access_ == detail::FolderAccess::kOwned; }

    std::optional<std::filesystem::path> folder_;
    detail::FolderAccess access_;
    std::map<std::string, std::string> memory_;  // by name: what this run wrote when not to disk
    bool held_ = false;
};
