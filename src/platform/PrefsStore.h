#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "platform/detail/FileLock.h"

class Log;

// The persistent key-value store: case-sensitive keys holding a 32-bit signed integer or a string.
// A key holds one kind at a time; reading it as the other kind gives the caller's default.
// Changes are gathered and written by Flush(), which the engine calls at the end of every frame
// in which something changed, and on quit.
class PrefsStore {
public:
    using Value = std::variant<std::int32_t, std::string>;

    virtual ~PrefsStore() = default;

    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, std::int32_t value) { Set(key, value); }
    void SetString(const std::string& key, std::string value) { Set(key, std::move(value)); }
    bool HasKey(const std::string& key) const { return values_.contains(key); }
    void DeleteKey(const std::string& key);
    std::optional<Value> Get(const std::string& key) const;
    const std::map<std::string, Value>& values() const { return values_; }

    bool dirty() const { return dirty_; }
    // Writes the changes, if any. A failed write is logged and kept for the next flush. Returns
    // false while changes are left unsaved; unsavedBecause() then says why.
    bool Flush();
    const std::string& unsavedBecause() const { return unsavedBecause_; }
    // Why progress cannot be saved at the moment, in a few words for the player ("no space left
    // on device"); empty while saving works. It holds from the failed write, or from the opening
    // of a store that cannot write at all, until a write succeeds.
    virtual std::string saveProblem() const { return {}; }

protected:
    // Makes the values durable; returns what failed, or an empty string once they are safe.
    virtual std::string Persist() = 0;
    void Replace(std::map<std::string, Value> values) { values_ = std::move(values); }

private:
    void Set(const std::string& key, Value value);

    std::map<std::string, Value> values_;
    bool dirty_ = false;
    std::string unsavedBecause_;
};

// A store that lives as long as the process: for tests and for runs that keep nothing.
class MemoryPrefsStore final : public PrefsStore {
protected:
    std::string Persist() override { return {}; }
};

// The store in `prefs.json` of the data directory:
//   {"format": 1, "ints": {"Coins": 100}, "strings": {"name": "x"}}
// Written by atomic replacement: a temporary file in the same folder is written, flushed and
// fsync'ed, renamed over the old file, and the folder fsync'ed, so a crash at any moment leaves
// either the old or the new file.
//
// One process at a time owns a data directory: the store holds an advisory lock (flock) on
// `pizzacab.lock` there. A second process on the same directory reads the saved values but
// never writes, removes or moves anything there, and says so in the log.
//
// Only a regular file (links followed) of at most kMaxFileBytes is read. Anything else in its
// place (a folder, a FIFO, a device, a link to nothing, a file this user may not open, a larger
// file) is reported and left as it is, and the run saves nothing, so the user's file is never
// replaced. A regular file that does not parse is moved aside as `prefs.json.corrupt-<time>`,
// reported, and the game starts from defaults; if even that fails, the store never writes.
// An integer outside 32 bits is refused for its key alone: the key reads as absent, the log
// names the file and the key, and the file keeps the value until the game sets that key.
class FilePrefsStore final : public PrefsStore {
public:
    static constexpr int kFormat = 1;
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;
    static constexpr const char* kFileName = "prefs.json";
    static constexpr const char* kLockFileName = "pizzacab.lock";

    FilePrefsStore(std::filesystem::path directory, Log& log);
    ~FilePrefsStore() override;

    const std::filesystem::path& path() const { return path_; }
    // False when this run saves nothing (see above); the log said why at opening, and every
    // flush of changes fails with that reason. A data directory that could not be made is tried
    // again at each flush, and once it stands (with no prefs.json in it yet) the store writes.
    bool writable() const { return readOnlyBecause_.empty(); }
    // True while this process holds the data directory's lock, so that it alone writes there.
    bool ownsDataDirectory() const { return lock_.held(); }
    std::string saveProblem() const override;

protected:
    std::string Persist() override;

private:
    void Open();
    void TakeLock();
    void RemoveLeftoverTemporaries();
    void Read();
    // Makes the folder and takes its lock again after they failed at opening; quiet, as it runs
    // at every flush until it works.
    void RetryOpening();
    // Makes this run save nothing, for `reason` (`brief` is the player's short version); the log
    // gets the reason and what follows from it.
    void SaveNothing(const std::string& reason, const std::string& brief,
                     const std::string& consequence = "this run saves nothing");

    std::filesystem::path path_;
    Log& log_;
    detail::FileLock lock_;
    // Out-of-range integers as found in the file (their JSON text), written back unchanged.
    std::map<std::string, std::string> refusedInts_;
    std::string readOnlyBecause_;
    std::string readOnlyBrief_;
    std::string writeFailedBrief_;  // the last write's failure, until one succeeds
    bool retryOpening_ = false;     // the folder could not be made at opening
    bool reportedFailure_ = false;
};
