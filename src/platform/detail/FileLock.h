#pragma once

#include <filesystem>
#include <string>

namespace detail {

// What a store may do in a folder of the data directory, by whether this process holds the
// directory's lock (FilePrefsStore::ownsDataDirectory).
enum class FolderAccess {
    kOwned,     // the lock is held: the store reads and writes there, and clears what dead writers left
    kReadOnly,  // it is not: the store reads what stands there, and whatever it would write, move or
                // delete stays in memory for the run
};

// An advisory lock, taken with flock(2) on a file and held for as long as this object lives.
// The kernel drops it when the process ends, however it ends, so a crash never leaves it taken;
// the lock file itself stays, as removing it would let two processes lock two different files.
class FileLock {
public:
    enum class Outcome { kTaken, kHeldElsewhere, kFailed };

    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Creates `file` when needed and takes the lock without waiting. On kFailed, `error` says why.
    Outcome Take(const std::filesystem::path& file, std::string& error);
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace detail
