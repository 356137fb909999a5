#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "platform/detail/FileLock.h"

class Log;
class Web;

// The remote settings: typed reads that answer the caller's default for a key not held.
//
// Values come from a JSON object of numbers and booleans at the setting "remoteConfigUrl",
// downloaded at start through Web. A good download replaces the held values and is kept in the
// data directory ("remote-config.json", by atomic replacement), so a start without network uses
// the values fetched last. The document is read key by key: a member that is neither a number
// nor a boolean, or a value of the other kind than its reader asks for, is named in the log and
// taken as not held, and the members beside it count. A download that fails, does not parse or
// is not an object changes nothing and says so in the log. With no address set, only the
// defaults answer (and whatever was kept).
//
// The kept file is read only when it is a regular file of at most kMaxBytes, as large as a
// download may be; anything else there is named in one log line and left, and the defaults
// answer. A process that does not own the data directory reads the kept file but never writes
// it: what it downloads is held for its run only.
class RemoteConfig {
public:
    using Value = std::variant<bool, double>;
    static constexpr const char* kFileName = "remote-config.json";
    // The most a download or the kept file may hold, in bytes. The document is a flat object of
    // a few numbers and booleans, well under a kilobyte.
    static constexpr std::size_t kMaxBytes = 1024 * 1024;

    // Reads the values kept in `dataDirectory`, if any. With FolderAccess::kOwned it keeps good
    // downloads there, and first clears the temporary files a writer killed mid-write left.
    RemoteConfig(Log& log, std::optional<std::filesystem::path> dataDirectory, detail::FolderAccess access);
    // Cancels a download under way; the Web it runs on must still stand.
    ~RemoteConfig();
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    // An integer key holds a whole number in the 32-bit range; a boolean key holds true or false.
    // Anything else, or no such key, answers the default; a value of the wrong kind is named in
    // the log at its first read.
    int GetInt(std::string_view key, int defaultValue) const;
    bool GetBool(std::string_view key, bool defaultValue) const;
    bool HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

    // Starts the download; nothing when the address is empty.
    void Fetch(Web& web, const std::string& url);
    // Takes a document's values, as a download does; false (and a log line) when it is refused.
    bool Apply(std::string_view json, const std::string& source);
    void Set(std::string key, Value value) {
        misreadKeys_.erase(key);
        values_[std::move(key)] = value;
    }
    // Every value held, by key: a recording keeps what the run started with.
    const std::map<std::string, Value, std::less<>>& values() const { return values_; }

private:
    // Writes a good download to the data directory for the next start.
    void Keep(const std::string& body);
    // Names a held value that is not of the kind `wanted` by its reader, once per key and document.
    void LogMisread(std::string_view key, const char* wanted) const;

    Log& log_;
    std::optional<std::filesystem::path> directory_;
    detail::FolderAccess access_;
    Web* web_ = nullptr;             // where the download under way runs
    std::uint64_t request_ = 0;      // that download, 0 when none
    std::map<std::string, Value, std::less<>> values_;
    mutable std::set<std::string, std::less<>> misreadKeys_;  // the keys LogMisread has named
};
