#include "platform/detail/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace detail {

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);
}

FileLock::Outcome FileLock::Take(const std::filesystem::path& file, std::string& error) {
    if (fd_ >= 0) return Outcome::kTaken;
    // Read-only is enough for flock, and lets a lock file left in a folder that has since become
    // read-only still be locked. O_NOFOLLOW keeps a link planted at the name from being created
    // through.
    int fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return Outcome::kFailed;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) return Outcome::kHeldElsewhere;
        error = "cannot lock " + file.string() + ": " + std::strerror(why);
        return Outcome::kFailed;
    }
    fd_ = fd;
    return Outcome::kTaken;
}

}  // namespace detail
