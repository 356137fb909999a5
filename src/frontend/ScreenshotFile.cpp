/*
 * Saves PNG bytes under a name made from the local time taken, trying numbered names until one is
 * free, and removes the file again if writing it fails.
 */
#include "frontend/ScreenshotFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Past this many pictures in one second the folder is not one F12 filled.
constexpr int kMostInASecond = 1000;

}  // namespace

// Returns the path written, or an empty string with the reason in `why`, which success leaves
// untouched. The folder must already exist, as open does not create it.
std::string WriteNewScreenshot(const std::string& folder, std::string_view png, std::time_t taken, std::string& why) {
    std::tm local{};
    localtime_r(&taken, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H-%M-%S", &local);
    const std::string stem = folder + "/pizzacab-" + stamp;
    // The first try has no number: stem.png, then stem-2.png, up to stem-1000.png.
    for (int n = 1; n <= kMostInASecond; ++n) {
        std::string file = stem + (n == 1 ? "" : "-" + std::to_string(n)) + ".png";
        // O_EXCL makes the check and the creation one step, so an existing picture is never
        // overwritten.
        int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            why = "cannot create " + file + ": " + std::strerror(errno);
            return {};
        }
        const char* data = png.data();
        std::size_t left = png.size();
        while (left > 0) {
            ssize_t wrote = ::write(fd, data, left);
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote < 0) {
                // Built before close and unlink, which may change errno.
                why = "cannot write " + file + ": " + std::strerror(errno);
                ::close(fd);
                ::unlink(file.c_str());  // our own, just made: half a picture helps no one
                return {};
            }
            // A write may take only part of the data; the loop goes on from there.
            data += wrote;
            left -= static_cast<std::size_t>(wrote);
        }
        // Some file systems report a failed write only at close.
        if (::close(fd) != 0) {
            why = "cannot write " + file + ": " + std::strerror(errno);
            ::unlink(file.c_str());
            return {};
        }
        return file;
    }
    why = "every name from " + stem + ".png to -" + std::to_string(kMostInASecond) + " is taken";
    return {};
}
