/*
 * Replaces files so that a reader finds either the old contents or the new, and reads small files
 * with a limit on their size and kind. A write goes to a temporary beside the target, is synced,
 * and is then renamed over it. The temporary's name carries the target's name and the process id,
 * and the clean-up functions parse that same pattern to find what an interrupted write left
 * behind. Failures come back as text or as an outcome, with the system's reason where there is
 * one.
 */
#include "platform/detail/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace detail {

namespace {

// Reads errno, so it must be called before close or unlink, which may overwrite it.
std::string Failure(const std::string& what, const std::filesystem::path& p) {
    return what + " " + p.string() + ": " + std::strerror(errno);
}

// The ".tmp-" here and the mark in TargetOfTemporary must stay the same, or leftovers are no
// longer recognised.
std::string TemporaryPrefix(const std::filesystem::path& path) { return path.filename().string() + ".tmp-"; }

// What stands at a name instead of a regular file, for the message that refuses it.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a file";
}

}  // namespace

// Stays in the target's folder, because rename cannot cross file systems. For save.dat in process
// 4711 the name is save.dat.tmp-4711.
std::filesystem::path TemporaryName(const std::filesystem::path& path) {
    std::filesystem::path temp = path;
    temp.replace_filename(TemporaryPrefix(path) + std::to_string(::getpid()));
    return temp;
}

std::filesystem::path CorruptAsideName(const std::filesystem::path& path) {
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
    std::filesystem::path aside = path;
    aside.replace_filename(path.filename().string() + ".corrupt-" + stamp);
    std::error_code error;
    // The stamp is in UTC and counts whole seconds, so a second file set aside within one second
    // gets "-2", the next "-3". If exists fails it returns false, which ends the search with the
    // name at hand.
    for (int n = 2; std::filesystem::exists(aside, error); ++n) {
        aside.replace_filename(path.filename().string() + ".corrupt-" + stamp + "-" + std::to_string(n));
    }
    return aside;
}

// Returns an empty string on success, else the message. Each failure after the temporary was
// created removes it and leaves the target as it was.
std::string ReplaceFileAtomically(const std::filesystem::path& path, std::string_view contents, StaleTemporary stale) {
    std::filesystem::path temp = TemporaryName(path);
    // A temporary that is not there is the normal case, so ENOENT is no failure.
    if (stale == StaleTemporary::kRemove && ::unlink(temp.c_str()) != 0 && errno != ENOENT) {
        return Failure("cannot remove the stale", temp);
    }
    // O_EXCL refuses a name that already exists, a link included, so nothing already there is
    // written through or truncated. Mode 0600 lets only the owner read the new file, and the
    // rename carries that mode to the target.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return Failure("cannot create", temp);
    const char* data = contents.data();
    std::size_t left = contents.size();
    // write may take only part of the data or be interrupted by a signal, so the loop goes on from
    // where it stopped.
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            std::string error = Failure("cannot write", temp);
            ::close(fd);
            ::unlink(temp.c_str());
            return error;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    // Must come before the rename: otherwise a crash could leave the target's name on a file whose
    // data had not reached the disk.
    if (::fsync(fd) != 0) {
        std::string error = Failure("cannot sync", temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return error;
    }
    ::close(fd);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        std::string error = Failure("cannot replace", path);
        ::unlink(temp.c_str());
        return error;
    }
    // A bare file name has an empty parent path, which stands for the current folder.
    std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);  // makes the rename durable; the data is already safe if this fails
        ::close(dir);
    }
    return {};
}

SmallFileRead ReadSmallRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
    using Outcome = SmallFileRead::Outcome;
    const std::string name = path.string();
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer, and O_NOCTTY keeps a
    // terminal from becoming the controlling one. The kind is checked afterwards.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == EACCES || errno == EPERM) return {Outcome::kNotPermitted, {}, Failure("cannot open", path)};
        if (errno != ENOENT) return {Outcome::kFailed, {}, Failure("cannot open", path)};
        // A link whose target is missing may point at saves on a drive that is not mounted
        // now: it is not the same as no file, and writing over it would cut the user's link.
        struct stat link;
        if (::lstat(path.c_str(), &link) == 0) return {Outcome::kNotRegular, {}, name + " is a link to nothing"};
        return {Outcome::kAbsent, {}, {}};
    }
    struct stat info;
    // Inspects the open descriptor and not the path, so the file checked is the file read, even if
    // the name is replaced in between.
    if (::fstat(fd, &info) != 0) {
        std::string error = Failure("cannot inspect", path);
        ::close(fd);
        return {Outcome::kFailed, {}, error};
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return {Outcome::kNotRegular, {}, name + " is " + KindOf(info.st_mode) + ", not a regular file"};
    }
    auto tooLarge = [&](std::size_t bytes) {
        return SmallFileRead{Outcome::kTooLarge, {},
                             name + " holds " + std::to_string(bytes) + " bytes or more, past the " +
                                 std::to_string(maxBytes) + " that are read"};
    };
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        ::close(fd);
        return tooLarge(static_cast<std::size_t>(info.st_size));
    }
    // The size is checked again while reading, since the file may grow after fstat.
    std::string text(maxBytes + 1, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            std::string error = Failure("cannot read", path);
            ::close(fd);
            return {Outcome::kFailed, {}, error};
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // The buffer has one byte more than the limit to tell a full file from one too large: with a
    // limit of 100, reading 100 bytes is accepted and 101 is refused.
    if (got > maxBytes) return tooLarge(got);
    text.resize(got);
    return {Outcome::kRead, std::move(text), {}};
}

// Returns the target's name, or an empty string when the name does not fit the pattern. The last
// mark counts, so a.tmp-1.tmp-22 gives a.tmp-1. The id must be one to ten digits, enough for a
// 32-bit process id, and a name that begins with the mark has no target.
std::string TargetOfTemporary(std::string_view fileName) {
    constexpr std::string_view kMark = ".tmp-";
    std::size_t mark = fileName.rfind(kMark);
    if (mark == std::string_view::npos || mark == 0) return {};
    std::string_view id = fileName.substr(mark + kMark.size());
    if (id.empty() || id.size() > 10 || id.find_first_not_of("0123456789") != std::string_view::npos) return {};
    return std::string(fileName.substr(0, mark));
}

// Folders are compared as written, not resolved: ./save.dat.tmp-7 does not match save.dat.
bool IsLeftoverTemporary(const std::filesystem::path& candidate, const std::filesystem::path& path) {
    return candidate.parent_path() == path.parent_path() &&
           TargetOfTemporary(candidate.filename().string()) == path.filename().string();
}

void RemoveLeftoverTemporaries(const std::filesystem::path& folder,
                               const std::function<bool(std::string_view target)>& isOurs) {
    std::error_code error;
    // Names are gathered first and removed after the walk, since deleting entries during it may
    // change what the iterator returns.
    std::vector<std::filesystem::path> leftovers;
    std::filesystem::directory_iterator entry(folder, error), end;
    for (; !error && entry != end; entry.increment(error)) {
        std::string target = TargetOfTemporary(entry->path().filename().string());
        // A link or a folder at such a name was not made by a writer, which creates regular files
        // only (never through a link): it is someone else's, and stays.
        std::error_code ignored;
        bool regular = entry->symlink_status(ignored).type() == std::filesystem::file_type::regular;
        if (!target.empty() && isOurs(target) && regular) leftovers.push_back(entry->path());
    }
    // A file that cannot be removed is passed over and the rest are still tried.
    for (const auto& leftover : leftovers) std::filesystem::remove(leftover, error);
}

}  // namespace detail
