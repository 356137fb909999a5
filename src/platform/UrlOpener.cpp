/*
 * Checks an address, hands it to the system and keeps count of the outcome. Open runs IsAllowed
 * first, then the subclass's Launch, and records either the address or the reason it failed.
 * SystemUrlOpener keeps the pid of each xdg-open it starts, so that later launches and the
 * destructor can collect those that ended.
 */
#include "platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/Log.h"

extern char** environ;

bool UrlOpener::IsAllowed(std::string_view address) {
    auto colon = address.find(':');
    if (colon == std::string_view::npos) return false;
    // Lower case makes "HTTPS:" match as "https:" does.
    std::string scheme(address.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if (scheme != "http" && scheme != "https" && scheme != "market") return false;
    // Whitespace and control characters have no place in an address.
    return std::none_of(address.begin(), address.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

bool UrlOpener::Open(const std::string& address) {
    if (!IsAllowed(address)) {
        log_.Error("UrlOpener: refused to open \"" + address + "\" (only http, https and market addresses open)");
        return false;
    }
    std::string why;
    if (!Launch(address, why)) {
        ++failures_;
        lastFailure_ = why;
        return false;
    }
    opened_.push_back(address);
    return true;
}

SystemUrlOpener::~SystemUrlOpener() { ReapFinished(); }

void SystemUrlOpener::ReapFinished() {
    // With WNOHANG, waitpid returns 0 while the child still runs, which keeps it listed; its pid
    // (ended) or -1 (error) drops it.
    std::erase_if(children_, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool SystemUrlOpener::Launch(const std::string& address, std::string& why) {
    ReapFinished();
    std::string program = "xdg-open";
    // argv takes pointers to writable characters, hence local copies, which live until the spawn
    // call returns.
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    // In a session of its own, the page outlives the game's terminal: a Ctrl-C or a closed
    // terminal that ends the game leaves the browser it started open.
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    // The error comes back as the return value, not in errno. Success means only that the program
    // started: its exit status is never looked at.
    int error = ::posix_spawnp(&pid, "xdg-open", nullptr, &attributes, argv, environ);
    ::posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        log_.Error("UrlOpener: cannot run xdg-open: " + std::string(std::strerror(error)));
        why = error == ENOENT ? "xdg-open is not installed (it comes with xdg-utils)" : "xdg-open cannot run";
        return false;
    }
    children_.push_back(pid);
    return true;
}
