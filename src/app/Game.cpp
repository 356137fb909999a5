#include "app/Game.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "app/CommandLine.h"
#include "app/DemoPlayer.h"
#include "frontend/SdlAudioOutput.h"
#include "frontend/SdlFrontend.h"
#include "app/ScriptPlayer.h"
#include "platform/Engine.h"
#include "scenes/GameHooks.h"
#include "scenes/SceneList.h"

namespace {

constexpr int kBadStart = 2;

// The game's data files: $PIZZACAB_ASSETS when set, else the source tree's assets folder.
std::filesystem::path AssetsDirectory() {
    if (const char* dir = std::getenv("PIZZACAB_ASSETS"); dir && *dir) return dir;
    return PIZZACAB_ASSETS_DIR;
}

std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// Every run ends with a last flush of the prefs, whichever way it went. Changes it could not
// write are said on the way out, in the log and on stderr, so that a player whose disk filled up
// learns that this session's progress is lost instead of finding out at the next start. The
// exit code stays the run's own.
int FlushAtExit(Engine& engine, std::ostream& err, int exitCode) {
    if (engine.prefs().Flush()) return exitCode;
    std::string what = "the changes of this run were not saved: " + engine.prefs().unsavedBecause();
    engine.log().Error("Prefs: " + what);
    err << "pizzacab: " << what << "\n";
    return exitCode;
}

}  // namespace

int RunGame(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    ParsedCommandLine parsed = ParseCommandLine(argc, argv);
    if (!parsed.options) {
        (parsed.exitCode == 0 ? out : err) << parsed.message;
        return parsed.exitCode;
    }
    const LaunchOptions& launch = *parsed.options;

    EngineOptions options;
    DeclareGameSettings(options.settings);
    if (launch.config) {
        try {
            options.settings.LoadFile(*launch.config);
        } catch (const Settings::Error& e) {
            err << "pizzacab: " << e.what() << "\n";
            return kBadStart;
        }
    }
    // A script is read before anything starts, so that a broken one changes nothing.
    std::optional<Script> script;
    if (launch.script) {
        try {
            script = LoadScript(*launch.script);
        } catch (const ScriptError& e) {
            err << e.what() << "\n";
            return kBadStart;
        }
    }
    options.seed = launch.seed ? *launch.seed : ClockSeed();
    const DataDirectoryChoice data = DataDirectory(launch);
    if (data.path) options.dataDirectory = *data.path;
    options.assetsDirectory = AssetsDirectory();
    // A player at the window opens links in the browser; headless runs only record them.
    options.openUrlsInSystem = !launch.headless;

    Engine engine(std::move(options));
    if (!data.path) engine.log().Error("No data directory: " + data.whyNone + "; this run saves nothing");
    RegisterScenes(engine.scenes());
    ApplyStoredSettings(engine);

    std::unique_ptr<SdlFrontend> window;
    if (!launch.headless) {
        std::string why;
        // Without a data directory F12 saves no picture, as no other file is saved.
        std::string shots = data.path ? *data.path + "/screenshots" : std::string();
        window = SdlFrontend::Open({launch.width, launch.height, launch.fullscreen, engine.settings().Bool("pauseOnFocusLoss"), shots}, why);
        if (!window) {
            err << "pizzacab: " << why << "\n";
            return kBadStart;
        }
        if (auto output = SdlAudioOutput::Open(engine.log())) engine.audio().SetOutput(std::move(output));
    }
    // The game starts at the first scene of the list, the splash, unless told otherwise.
    std::string start = launch.scene ? *launch.scene : engine.scenes().NameAt(0);
    if (!engine.LoadScene(start)) {
        err << "pizzacab: there is no scene named '" << start << "'\n";
        return kBadStart;
    }

    bool closed = false;
    auto frame = [&engine, &window, &closed, step = launch.dt] {
        if (window && !window->PumpEvents(engine)) {
            closed = true;
            engine.application().Quit();
        }
        engine.Frame(step);
        if (window) {
            window->Draw(engine);
            window->Present();
        }
    };
    if (launch.demo) {
        DemoPlayer demo(engine, out);
        demo.Begin(launch.demoMode);
        auto wallStart = std::chrono::steady_clock::now();
        while (!engine.application().hasQuit() && engine.time().unscaledTime() < launch.demoSeconds) {
            frame();
            demo.AfterFrame();
        }
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        out << "demo: " << demo.events() << " events in " << engine.time().unscaledTime() << " s of play, "
            << static_cast<int>(engine.time().unscaledTime() / std::max(wall, 1e-6)) << " s of play a second\n";
        return FlushAtExit(engine, err, 0);
    }
    if (script) {
        ScriptHooks hooks;
        hooks.setMode = SetGameMode;
        hooks.teleport = TeleportPlayer;
        hooks.autopilot = [&engine](bool on) { SetAutopilot(engine, on); };
        if (window) {
            hooks.screenshot = [&engine, &window](const std::string& file) {
                window->Draw(engine);
                return window->Screenshot(file);
            };
        }
        ScriptPlayer player(engine, frame, launch.dt, std::move(hooks), out, err);
        return FlushAtExit(engine, err, player.Run(*script));
    }
    if (!window) {
        while (!engine.application().hasQuit()) frame();
        return FlushAtExit(engine, err, 0);
    }
    // A windowed game follows the clock, a step of at most 0.1 s.
    auto last = std::chrono::steady_clock::now();
    while (!engine.application().hasQuit()) {
        auto now = std::chrono::steady_clock::now();
        double step = std::min(0.1, std::chrono::duration<double>(now - last).count());
        last = now;
        if (!window->PumpEvents(engine)) break;
        engine.Frame(step);
        window->Draw(engine);
        window->Present();
    }
    return FlushAtExit(engine, err, 0);
}
