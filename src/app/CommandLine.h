#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// pizzacab [--headless] [--script FILE] [--data-dir DIR] [--config FILE] [--seed N] [--dt SECONDS]
//          [--scene NAME] [--fullscreen] [--size WxH] [--demo [--demo-mode N] [--demo-seconds S]]
struct LaunchOptions {
    bool headless = false;
    std::optional<std::string> script;
    std::optional<std::string> dataDir;
    std::optional<std::string> config;
    std::optional<std::uint64_t> seed;
    double dt = 1.0 / 60.0;  // the headless frame step, in seconds
    std::optional<std::string> scene;
    bool fullscreen = false;
    bool demo = false;
    int demoMode = 1;       // 1 free roam, 2 driving test, 3 career, 4 mission
    double demoSeconds = 600;  // how long a headless demo plays, in game seconds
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
