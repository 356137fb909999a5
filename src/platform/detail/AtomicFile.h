#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace detail {

// What ReplaceFileAtomically does when a file already stands at its temporary name. The name
// carries the writer's process id, so such a file was left by an earlier process that died
// mid-write under the same id. Only a caller that holds the folder's lock knows that no live
// writer owns it (a process in another PID namespace may carry the same number), so only such a
// caller asks for it to be removed; any other write fails instead of touching it.
enum class StaleTemporary { kKeep, kRemove };

// Replaces `path` with `contents` so that a crash at any moment leaves the old or the new file:
// write a temporary file beside it, fsync it, rename it over `path`, fsync the folder. The
// temporary is created with O_EXCL and O_NOFOLLOW, so a file or link planted at its name is
// never written through. Returns an empty string on success, else what failed.
std::string ReplaceFileAtomically(const std::filesystem::path& path, std::string_view contents,
                                  StaleTemporary stale = StaleTemporary::kKeep);

// A small file read with care for what may stand at its name instead: only a regular file
// (links are followed) of at most `maxBytes` is read. The checks are made on the opened
// descriptor, so the name cannot change between check and read, and the open does not wait,
// so a FIFO in the file's place cannot stall the caller.
struct SmallFileRead {
    enum class Outcome {
        kRead,          // `text` holds the file
        kAbsent,        // nothing stands at the name
        kNotPermitted,  // the file exists but this user may not read it
        kNotRegular,    // a folder, a FIFO, a device, a socket or a link to nothing
        kTooLarge,      // a regular file larger than `maxBytes`
        kFailed,        // any other error of the system
    };
    Outcome outcome = Outcome::kAbsent;
    std::string text;
    std::string problem;  // when neither read nor absent: "PATH ...: what is wrong"
};
SmallFileRead ReadSmallRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

// Where a file that cannot be read is moved so that nothing of the user's is lost:
// "<name>.corrupt-<UTC time>", with "-2", "-3", ... when that name is taken.
std::filesystem::path CorruptAsideName(const std::filesystem::path& path);

// The temporary name ReplaceFileAtomically uses for `path` in this process:
// "<name>.tmp-<process id>" beside it.
std::filesystem::path TemporaryName(const std::filesystem::path& path);

// The name of the file whose temporary `fileName` is, when it has exactly the form that
// TemporaryName gives ("prefs.json" for "prefs.json.tmp-4242"); else an empty string, so that a
// user's "prefs.json.tmp-old" is never taken for one.
std::string TargetOfTemporary(std::string_view fileName);

// Whether `candidate` is a temporary file of `path` that ReplaceFileAtomically leaves when a
// process dies mid-write.
bool IsLeftoverTemporary(const std::filesystem::path& candidate, const std::filesystem::path& path);

// Removes from `folder` (not below it) the temporaries of the files whose names `isOurs`
// accepts. Only the holder of the folder's lock may call it: no live writer owns them then. What
// cannot be removed is left quietly; it is tried again at the next start.
void RemoveLeftoverTemporaries(const std::filesystem::path& folder,
                               const std::function<bool(std::string_view target)>& isOurs);

}  // namespace detail
