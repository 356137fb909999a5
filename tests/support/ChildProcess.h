#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

// How a piece of a test that ran in a forked child ended, and what it reported.
struct ChildRun {
    bool finished = false;  // it exited by itself, with exitCode
    int exitCode = -1;
    int signal = 0;         // else the signal that ended it (SIGALRM: it ran out of time)
    std::string report;     // what it wrote to its report descriptor
};

// Writes all of `text` to `fd`, for a child's report.
inline void WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Runs `body` in a forked child, for what a test must not do in its own process: a call that
// hangs or eats memory while the code under test is wrong, or a run as another user or under
// other limits. `body` gets the write end of a pipe for its report and returns the child's exit
// code; the parent asserts on what came back. The child is ended by SIGALRM after `seconds`, and
// may take at most 1 GiB of address space beyond what it starts with (except under
// AddressSanitizer, which reserves terabytes for itself).
inline ChildRun RunInChild(const std::function<int(int reportFd)>& body, unsigned seconds = 10) {
    ChildRun run;
    int fds[2];
    if (::pipe(fds) != 0) return run;
    std::fflush(nullptr);  // nothing buffered before the fork is written twice
    pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return run;
    }
    if (child == 0) {
        ::close(fds[0]);
        ::alarm(seconds);
#ifndef __SANITIZE_ADDRESS__
        long pages = 0;
        if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
            std::fclose(statm);
        }
        rlim_t cap = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (rlim_t{1} << 30);
        rlimit limit{cap, cap};
        ::setrlimit(RLIMIT_AS, &limit);
#endif
        int code = 99;
        try {
            code = body(fds[1]);
        } catch (...) {
        }
        ::_exit(code);
    }
    ::close(fds[1]);
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        run.report.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    run.finished = WIFEXITED(status);
    run.exitCode = run.finished ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return run;
}
