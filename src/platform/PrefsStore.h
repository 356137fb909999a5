#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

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
    // Writes the changes, if any. A failed write is logged and kept for the next flush.
    void Flush();

protected:
    // Makes the values durable; false when that failed (the store stays dirty).
    virtual bool Persist() = 0;
    void Replace(std::map<std::string, Value> values) { values_ = std::move(values); }

private:
    void Set(const std::string& key, Value value);

    std::map<std::string, Value> values_;
    bool dirty_ = false;
};

// A store that lives as long as the process: for tests and for runs that keep nothing.
class MemoryPrefsStore final : public PrefsStore {
protected:
    bool Persist() override { return true; }
};

// The store in `prefs.json` of the data directory:
//   {"format": 1, "ints": {"Coins": 100}, "strings": {"name": "x"}}
// Written by atomic replacement: a temporary file in the same folder is written, flushed and
// fsync'ed, renamed over the old file, and the folder fsync'ed, so a crash at any moment leaves
// either the old or the new file. A file that cannot be read is moved aside as
// `prefs.json.corrupt-<time>` and reported; the game then starts from defaults. If even that
// fails, the store never writes, so the user's file is never lost.
class FilePrefsStore final : public PrefsStore {
public:
    static constexpr int kFormat = 1;

    FilePrefsStore(std::filesystem::path directory, Log& log);
    ~FilePrefsStore() override;

    const std::filesystem::path& path() const { return path_; }

protected:
    bool Persist() override;

private:
    void Open();

    std::filesystem::path path_;
    Log& log_;
    bool writable_ = true;
    bool reportedFailure_ = false;
};
