#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// pizzacab [--headless] [--script FILE] [--data-dir DIR] [--config FILE] [--seed N] [--dt SECONDS]
//          [--scene NAME] [--fullscreen] [--size WxH]
struct LaunchOptions {
    bool headless = false;
    std::optional<std::string> script;
    std::optional<std::string> dataDir;
    std::optional<std::string> config;
    std::optional<std::uint64_t> seed;
    double dt = 1.0 / 60.0;  // the headless frame step, in seconds
    std::optional<std::string> scene;
    bool fullscreen = false;
    int width = 1280, height = 720;
};

// The outcome of reading the command line: options to run with, or an exit code with what to
// print (for --help, --version and mistakes).
struct ParsedCommandLine {
    std::optional<LaunchOptions> options;
    int exitCode = 0;
    std::string message;
};

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);

// The data directory: --data-dir, else $XDG_DATA_HOME/pizzacab, else ~/.local/share/pizzacab.
std::string DataDirectory(const LaunchOptions& options);
