#include "platform/detail/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

namespace detail {

namespace {

std::string Failure(const std::string& what, const std::filesystem::path& p) {
    return what + " " + p.string() + ": " + std::strerror(errno);
}

std::string TemporaryPrefix(const std::filesystem::path& path) { return path.filename().string() + ".tmp-"; }

}  // namespace

std::filesystem::path CorruptAsideName(const std::filesystem::path& path) {
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
    std::filesystem::path aside = path;
    aside.replace_filename(path.filename().string() + ".corrupt-" + stamp);
    std::error_code error;
    for (int n = 2; std::filesystem::exists(aside, error); ++n) {
        aside.replace_filename(path.filename().string() + ".corrupt-" + stamp + "-" + std::to_string(n));
    }
    return aside;
}

std::string ReplaceFileAtomically(const std::filesystem::path& path, std::string_view contents) {
    std::filesystem::path temp = path;
    temp.replace_filename(TemporaryPrefix(path) + std::to_string(::getpid()));

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return Failure("cannot create", temp);
    const char* data = contents.data();
    std::size_t left = contents.size();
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
    std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);  // makes the rename durable; the data is already safe if this fails
        ::close(dir);
    }
    return {};
}

bool IsLeftoverTemporary(const std::filesystem::path& candidate, const std::filesystem::path& path) {
    return candidate.parent_path() == path.parent_path() &&
           candidate.filename().string().starts_with(TemporaryPrefix(path));
}

}  // namespace detail
