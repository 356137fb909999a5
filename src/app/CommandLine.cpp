#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdlib>
#include <iomanip>
#include <regex>
#include <sstream>

#ifndef PIZZACAB_VERSION
#define PIZZACAB_VERSION "dev"
#endif

namespace {

// A number option from min to max. CLI11's own Range refuses a number below min or above max,
// and NaN is neither, so it passed; here the number must be at least min and at most max.
CLI::Validator NumberFrom(double min, double max) {
    std::ostringstream range;
    range << std::setprecision(10) << "[" << min << " - " << max << "]";
    return CLI::Validator(
        [min, max, shown = range.str()](std::string& text) -> std::string {
            std::string_view digits = text;
            if (digits.starts_with('+')) digits.remove_prefix(1);  // strtold, which CLI11 reads it with, allows a sign
            double v = 0;
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
            bool read = ec == std::errc() && end == digits.data() + digits.size();
            if (!read || !(v >= min && v <= max)) return "Value " + text + " is not a number in " + shown;
            return {};
        },
        "NUMBER in " + range.str());
}

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
    LaunchOptions o;
    std::string size;
    CLI::App app{"pizzacab: a taxi in a top-down city. Deliver pizzas, carry passengers, play missions "
                 "and take your driving tests."};
    app.set_version_flag("--version", std::string("pizzacab ") + PIZZACAB_VERSION);
    app.add_flag("--headless", o.headless, "Run without a window or sound, at a fixed frame step");
    app.add_option("--script", o.script, "Play an automation script (headless runs)")->check(CLI::ExistingFile);
    app.add_option("--data-dir", o.dataDir, "Where prefs.json and caches live")
        ->check([](const std::string& dir) { return dir.empty() ? std::string("needs a folder, not an empty name") : std::string(); },
                "DIR");
    app.add_option("--config", o.config, "A JSON file of settings that override the defaults")->check(CLI::ExistingFile);
    app.add_option("--seed", o.seed, "Seed of the random source (default: from the clock)");
    app.add_option("--dt", o.dt, "Headless frame step in seconds")->check(NumberFrom(1e-4, 1.0));
    app.add_option("--scene", o.scene, "Start in this scene instead of the first");
    app.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen");
    app.add_option("--size", size, "Window size, WxH (default 1280x720)");
    app.add_flag("--demo", o.demo, "The autopilot plays on its own, printing what happens");
    app.add_option("--demo-mode", o.demoMode, "The mode the demo plays: 1 free roam, 2 test, 3 career, 4 mission")
        ->check(CLI::Range(1, 4));
    app.add_option("--demo-seconds", o.demoSeconds, "How long a headless demo plays (game seconds, default 600)")
        ->check(NumberFrom(1.0, 1e6));

    ParsedCommandLine result;
    try {
        app.parse(argc, argv);
        if (!size.empty()) {
            std::smatch m;
            static const std::regex kSize(R"((\d{3,5})x(\d{3,5}))");
            if (!std::regex_match(size, m, kSize)) throw CLI::ValidationError("--size", "expected WxH, got " + size);
            o.width = std::stoi(m[1]);
            o.height = std::stoi(m[2]);
        }
        if (o.script && o.demo) throw CLI::ValidationError("--demo", "a demo plays without a script");
    } catch (const CLI::ParseError& e) {
        std::ostringstream out, err;
        result.exitCode = app.exit(e, out, err);
        result.message = out.str() + err.str();
        if (result.exitCode != 0) result.exitCode = 2;
        return result;
    }
    result.options = o;
    return result;
}

DataDirectoryChoice DataDirectory(const LaunchOptions& options) {
    if (options.dataDir) {
        if (options.dataDir->empty()) return {std::nullopt, "--data-dir names no folder"};
        return {*options.dataDir, {}};
    }
    auto absolute = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (value && value[0] == '/') return std::string(value);
        return std::nullopt;
    };
    if (auto xdg = absolute("XDG_DATA_HOME")) return {*xdg + "/pizzacab", {}};
    if (auto home = absolute("HOME")) return {*home + "/.local/share/pizzacab", {}};
    return {std::nullopt, "neither XDG_DATA_HOME nor HOME is an absolute path, and no --data-dir was given"};
}
