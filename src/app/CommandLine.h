#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// pizzacab [--headless] [--script FILE] [--replay FILE] [--data-dir DIR] [--config FILE] [--seed N]
//          [--dt SECONDS] [--scene NAME] [--fullscreen] [--size WxH]
//          [--demo [--demo-mode N] [--demo-seconds S]] [--frame-times FILE]
struct LaunchOptions {
    bool headless = false;
    std::optional<std::string> script;
    std::optional<std::string> replay;  // a recorded level to play again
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
    bool sizeGiven = false;  // --size was given, so it wins over the window's remembered size
    std::optional<std::string> frameTimes;  // the CSV file each frame's times go to
};

// The outcome of reading the command line: options to run with, or an exit code with what to
// print (for --help, --version and mistakes).
struct ParsedCommandLine {
    std::optional<LaunchOptions> options;
    int exitCode = 0;
    std::string message;
};

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);

// Where saves live: --data-dir, else $XDG_DATA_HOME/pizzacab, else $HOME/.local/share/pizzacab.
// A relative XDG_DATA_HOME or HOME is ignored, as the XDG base directory rules ask, so that no
// fallback ever lands in the current directory; with neither, there is no data directory and
// the run saves nothing.
struct DataDirectoryChoice {
    std::optional<std::string> path;
    std::string whyNone;  // for the log, when there is no path
};
DataDirectoryChoice DataDirectory(const LaunchOptions& options);
