#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <string_view>

#include "platform/WindowStateFile.h"
#include "scenes/GameHooks.h"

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

// A whole number from 0 up, as a seed is: CLI11 would turn "-3" into a huge unsigned number.
CLI::Validator WholeNumber() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::uint64_t v = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (ec != std::errc() || end != text.data() + text.size()) {
                return "Value " + text + " is not a whole number from 0 to " + std::to_string(UINT64_MAX);
            }
            return {};
        },
        "N");
}

// One side of --size: plain decimal digits, within the sides window.json keeps, so that a size the
// command line takes is one the next start reads back. "099" reads as 99 and is refused so.
std::optional<int> WindowSide(std::string_view digits) {
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    int v = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    if (v < WindowStateFile::kMinSide || v > WindowStateFile::kMaxSide) return std::nullopt;
    return v;
}

// After the options in --help: how runs end, and the keys the window reads.
constexpr const char* kFooter =
    "Every level played is recorded in the data directory's replays/ (the latest 20, and each\n"
    "level's best run). --replay plays one again: at its own speed in a window (Space pauses,\n"
    "Right doubles the speed, Escape ends), as fast as it can headless; with --script, the\n"
    "script's checks run alongside. It exits with 0 when the run ended as recorded, 1 when not.\n"
    "A script exits with 0 when every command held, 1 when one failed, 2 when it cannot be read or\n"
    "parsed; its `screenshot` needs the window. Scripts and demos step by --dt in a window too, so\n"
    "that a seed plays the same run; a game played at the window follows the clock.\n"
    "\n"
    "Keys in the window:\n"
    "  Up/W, Down/S          accelerate, brake (and reverse)\n"
    "  Left/A, Right/D       steer\n"
    "  Space                 handbrake\n"
    "  Arrows, on a card     move the highlight between its buttons\n"
    "  Return                press the highlighted button, or the OK of what is showing\n"
    "  Escape                back: close a card or a hint, pause, resume, leave a screen\n"
    "  F3                    frame times on or off: frames a second, the worst, where they go\n"
    "  F11                   fullscreen on or off\n"
    "  F12                   save a screenshot in the data directory's screenshots/\n"
    "A gamepad: the left stick steers, the right trigger accelerates, the left one brakes, the\n"
    "D-pad drives and moves between buttons, A confirms as Return does, B and Start go back as\n"
    "Escape does. A mouse click or a touch presses what it lands on. The driving keys and the\n"
    "pause (Escape, pad Start) are the defaults: the controls card rebinds them.\n"
    "A script presses them as a player does: `key NAME` with SDL's key names (Up, Return,\n"
    "Escape, Space, W, \"Keypad Enter\", ...), `pad BUTTON` with PadA, PadB, PadX, PadY,\n"
    "PadBack, PadGuide, PadStart, DPadUp, DPadDown, DPadLeft or DPadRight, `focus lost|gained`.";

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
    LaunchOptions o;
    std::string size;
    CLI::App app{"pizzacab: a taxi in a top-down city: pizzas, passengers, missions and driving tests.", "pizzacab"};
    // Each description fits one line of a 100-column terminal, as CLI11 does not wrap them;
    // what needs more words is said in the footer.
    app.set_version_flag("--version", std::string("pizzacab ") + PIZZACAB_VERSION);
    app.add_flag("--headless", o.headless, "No window, no sound; needs --script or --demo to end the run");
    app.add_option("--script", o.script, "Play an automation script, in a window or headless, then exit")
        ->check(CLI::ExistingFile)
        ->option_text("FILE");
    CLI::Option* replay = app.add_option("--replay", o.replay, "Play a recorded level again (replays/ in the data directory)")
                              ->check(CLI::ExistingFile)
                              ->option_text("FILE");
    app.add_option("--data-dir", o.dataDir, "Saves, caches, screenshots (default $XDG_DATA_HOME/pizzacab)")
        ->check([](const std::string& dir) { return dir.empty() ? std::string("needs a folder, not an empty name") : std::string(); },
                "DIR")
        ->option_text("DIR");
    app.add_option("--config", o.config, "Settings, JSON (default $XDG_CONFIG_HOME/pizzacab/config.json)")
        ->check(CLI::ExistingFile)
        ->option_text("FILE");
    app.add_option("--seed", o.seed, "Seed of the random source, 0 or more (default: from the clock)")
        ->check(WholeNumber())
        ->option_text("N");
    app.add_option("--dt", o.dt, "Frame step of scripts, demos, headless runs (1/60; 0.0001 to 1)")
        ->check(NumberFrom(1e-4, 1.0))
        ->option_text("SECONDS");
    app.add_option("--scene", o.scene, "Start here, not at the splash: _MainMenu, _GamePlay, BigScene, Demo")
        ->option_text("NAME");
    app.add_flag("--fullscreen", o.fullscreen, "Start the window in fullscreen (F11 switches)");
    CLI::Option* sizeOption =
        app.add_option("--size", size, "Window size in pixels, 100 to 99999 each (default 1280x720)")->option_text("WxH");
    CLI::Option* demo = app.add_flag("--demo", o.demo, "The autopilot plays, in a window or headless, printing what happens");
    app.add_option("--demo-mode", o.demoMode, "With --demo: 1 free roam (default), 2 test, 3 career, 4 mission")
        ->check(CLI::Range(kFirstMode, kLastMode))
        ->needs(demo)
        ->option_text("N");
    app.add_option("--demo-seconds", o.demoSeconds, "With --demo: how long, in seconds of --dt steps (600; 1 to 1e6)")
        ->check(NumberFrom(1.0, 1e6))
        ->needs(demo)
        ->option_text("S");
    app.add_option("--frame-times", o.frameTimes, "Write each frame's time as CSV (ms: whole, simulation, drawing, showing)")
        ->check([](const std::string& file) { return file.empty() ? std::string("needs a file, not an empty name") : std::string(); },
                "FILE")
        ->option_text("FILE");
    app.footer(kFooter);

    ParsedCommandLine result;
    try {
        app.parse(argc, argv);
        // Given, even as an empty word, it must be a size: a mistyped one is not passed over.
        if (sizeOption->count() > 0) {
            std::size_t x = size.find('x');
            std::optional<int> w = WindowSide(std::string_view(size).substr(0, x));
            std::optional<int> h = x == std::string::npos ? std::nullopt : WindowSide(std::string_view(size).substr(x + 1));
            if (!w || !h) {
                throw CLI::ValidationError("--size", "Value " + (size.empty() ? "\"\"" : size) +
                                                         " is not WxH, two whole numbers from " +
                                                         std::to_string(WindowStateFile::kMinSide) + " to " +
                                                         std::to_string(WindowStateFile::kMaxSide));
            }
            o.width = *w;
            o.height = *h;
            o.sizeGiven = true;
        }
        if (o.script && o.demo) throw CLI::ValidationError("--demo", "a demo plays without a script");
        // A replay plays as it was recorded: its seed, its steps, its level and its settings.
        for (const char* decided : {"--demo", "--seed", "--dt", "--scene", "--config"}) {
            if (replay->count() > 0 && app.count(decided) > 0) {
                throw CLI::ValidationError(decided, "a replay plays with the recorded run's own");
            }
        }
        // Without a window nobody plays, and without a script or a demo nothing would end the run.
        if (o.headless && !o.script && !o.demo && !o.replay) {
            throw CLI::ValidationError("--headless", "needs --script FILE, --demo or --replay FILE");
        }
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) {  // --help and --version: what was asked for, on stdout
            std::ostringstream out, err;
            result.exitCode = app.exit(e, out, err);
            result.message = out.str() + err.str();
            return result;
        }
        // A mistake is one line, so that it stands out among what a terminal holds.
        result.exitCode = 2;
        result.message = std::string("pizzacab: ") + e.what() + " (try --help)\n";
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
