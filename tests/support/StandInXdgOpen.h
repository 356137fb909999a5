#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// A stand-in for the desktop's xdg-open, first on PATH while it lives. Each run of it writes
// the arguments it was given, exactly, to a file of its own (named after its process id), so a
// test sees what a browser would have been asked to open. Made with `holdUntilGo`, a run waits
// for Go() before it writes, so a test can tell that its caller did not wait for it.
class StandInXdgOpen {
public:
    explicit StandInXdgOpen(bool holdUntilGo = false)
        : temp_(std::filesystem::temp_directory_path() / ("pizzacab-xdg-open-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(temp_);
        std::filesystem::create_directories(temp_ / "bin");
        std::filesystem::create_directories(temp_ / "calls");
        if (!holdUntilGo) Go();
        std::filesystem::path script = temp_ / "bin" / "xdg-open";
        std::string calls = (temp_ / "calls").string(), go = (temp_ / "go").string();
        // Arguments are written NUL-separated (no argument can hold a NUL), into a temporary
        // file renamed at the end, so a reader never sees half a call. It gives up waiting for
        // the go-ahead after 10 seconds, so a caller that waits for it is seen, not hung.
        std::ofstream(script) << "#!/bin/sh\n"
                              << "n=0\n"
                              << "while [ ! -e '" << go << "' ] && [ $n -lt 500 ]; do sleep 0.02; n=$((n+1)); done\n"
                              << "printf '%s\\0' \"$@\" > '" << calls << "'/.call.$$\n"
                              << "mv '" << calls << "'/.call.$$ '" << calls << "'/call.$$\n";
        ::chmod(script.c_str(), 0755);
        if (const char* path = std::getenv("PATH")) oldPath_ = path;
        std::string path = (temp_ / "bin").string() + (oldPath_ ? ":" + *oldPath_ : "");
        ::setenv("PATH", path.c_str(), 1);
    }
    ~StandInXdgOpen() {
        std::filesystem::remove_all(temp_);
        if (oldPath_) {
            ::setenv("PATH", oldPath_->c_str(), 1);
        } else {
            ::unsetenv("PATH");
        }
    }
    StandInXdgOpen(const StandInXdgOpen&) = delete;
    StandInXdgOpen& operator=(const StandInXdgOpen&) = delete;

    void Go() { std::ofstream(temp_ / "go") << "go\n"; }
    // A path in the stand-in's own folder, for files that must not appear.
    std::string Path(const std::string& name) const { return (temp_ / name).string(); }

    struct Call {
        pid_t pid;
        std::vector<std::string> arguments;
    };
    // The runs that have finished writing, in no particular order.
    std::vector<Call> Calls() const {
        std::vector<Call> calls;
        for (const auto& entry : std::filesystem::directory_iterator(temp_ / "calls")) {
            std::string name = entry.path().filename().string();
            if (!name.starts_with("call.")) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            Call call{static_cast<pid_t>(std::stol(name.substr(5))), {}};
            for (std::size_t at = 0; at < bytes.size();) {
                std::size_t end = bytes.find('\0', at);
                call.arguments.push_back(bytes.substr(at, end - at));
                at = end + 1;
            }
            calls.push_back(std::move(call));
        }
        return calls;
    }
    // The calls once there are `count` of them, or what there is after 30 seconds. The wait
    // bounds a failing test; it measures nothing.
    std::vector<Call> WaitForCalls(std::size_t count) const {
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        std::vector<Call> calls = Calls();
        while (calls.size() < count && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            calls = Calls();
        }
        return calls;
    }

private:
    std::filesystem::path temp_;  // one stand-in at a time in a test process
    std::optional<std::string> oldPath_;
};
