#include "app/Game.h"

#include <chrono>
#include <optional>
#include <ostream>

#include "app/AssetsDirectory.h"
#include "app/CommandLine.h"
#include "app/DemoPlayer.h"
#include "app/FrameLoop.h"
#include "app/LevelRecorder.h"
#include "app/ReplayPlayer.h"
#include "app/ScriptPlayer.h"
#include "app/SettingsFile.h"
#include "frontend/SdlAudioOutput.h"
#include "frontend/SdlFrontend.h"
#include "platform/Engine.h"
#include "platform/EngineSettings.h"
#include "platform/FrameTimes.h"
#include "platform/PrefsStore.h"
#include "platform/WindowStateFile.h"
#include "scenes/GameHooks.h"
#include "scenes/LevelReplay.h"
#include "scenes/SceneList.h"

#ifndef PIZZACAB_VERSION
#define PIZZACAB_VERSION "dev"
#endif

namespace {

constexpr int kBadStart = 2;
// A game at the window follows the clock, but never by more than this many seconds a frame.
constexpr double kLongestWindowedStep = 0.1;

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

// What the scenes and, in a window, the front end lend a script.
ScriptHooks GameScriptHooks(Engine& engine, SdlFrontend* window) {
    ScriptHooks hooks;
    hooks.setMode = SetGameMode;
    hooks.teleport = TeleportPlayer;
    hooks.autopilot = [&engine](bool on) { SetAutopilot(engine, on); };
    if (window) {
        hooks.screenshot = [&engine, window](const std::string& file) {
            window->Draw(engine);
            return window->Screenshot(file);
        };
    }
    return hooks;
}

// The window opens as it was left (window.json in the data directory) and is remembered when it
// changes, but only by the process that owns the data directory, as only it writes there.
// --size and --fullscreen win over what was remembered: a size asked for opens a window of that
// size, at the remembered place, fullscreen only with --fullscreen.
void RememberWindow(Engine& engine, const std::optional<std::string>& data, const LaunchOptions& launch,
                    SdlFrontend::Options& look) {
    const auto* store = dynamic_cast<const FilePrefsStore*>(&engine.prefs());
    if (!data || !store || !store->ownsDataDirectory()) return;
    look.windowStateDirectory = *data;
    look.log = &engine.log();
    std::optional<WindowState> remembered = WindowStateFile(*data).Read(engine.log());
    if (!remembered) return;
    look.x = remembered->x;
    look.y = remembered->y;
    if (!launch.sizeGiven) {
        look.width = remembered->width;
        look.height = remembered->height;
    }
    look.fullscreen = launch.fullscreen || (!launch.sizeGiven && remembered->fullscreen);
}

// Plays a recorded level again: in the window at its own pace, whose keys steer the replay, or
// headless as fast as it can, with a script's checks alongside when one is given. The exit code
// says whether it ended as recorded (or, with a script, whether every check held).
int PlayReplay(Engine& engine, const Replay& replay, const LaunchOptions& launch, const std::string& start,
               SdlFrontend* window, const std::optional<Script>& script, FrameTimes& times, std::ostream& out,
               std::ostream& err) {
    ReplayPlayer player(engine, replay, *launch.replay, window != nullptr, out, err);
    if (!engine.LoadScene(start) || !player.Begin()) return 1;
    std::optional<ScriptPlayer> checks;
    if (script) {
        ScriptHooks hooks = GameScriptHooks(engine, window);
        hooks.checksOnly = true;
        // A wait's seconds are counted in frames of the level's first step (a script's steps are
        // all alike; a window's wander round it).
        checks.emplace(engine, *script, replay.frames[replay.levelFrame].step, std::move(hooks), out, err);
        player.SetInner(&*checks);
    }
    if (window) {
        window->TakeKeysForReplay([&player](const std::string& key) { player.KeyPressed(key); });
    }
    FrameLoopParts parts;
    parts.clock = [&player] { return player.NextStep(); };
    parts.driver = &player;
    parts.times = &times;
    parts.finished = [&] {
        if (window) window->SetBanner(player.Banner());
        return player.finished() || engine.application().hasQuit();
    };
    parts.held = [&player] { return player.paused() && !player.finished(); };
    RunFrameLoop(engine, window, parts);
    int ended = player.Summary();
    if (!checks) return ended;
    // The checks have the replay's frames only: what is left of them when it ends runs on the
    // state it ended in, and a wait for more frames fails.
    checks->BeforeFrame();
    if (!checks->finished()) {
        err << *launch.script << ": the replay ended before the script did\n";
        return 1;
    }
    return std::max(ended, checks->exitCode());
}

// "Splash, _MainMenu, ...", for the line that says a scene is unknown.
std::string SceneNames(Engine& engine) {
    std::string names;
    for (std::size_t i = 0; i < engine.scenes().size(); ++i) {
        names += (i ? ", " : "") + engine.scenes().NameAt(static_cast<int>(i));
    }
    return names;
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
    // A replay plays with the recorded settings, seed and steps, and keeps nothing: it reads no
    // settings file and writes nothing in the data directory.
    std::optional<Replay> replay;
    try {
        if (launch.replay) {
            replay = ReadReplay(*launch.replay);
            ApplyReplaySettings(*replay, *launch.replay, options.settings);
        } else if (const std::optional<std::string> config = SettingsFile(launch)) {
            options.settings.LoadFile(*config);
        }
    } catch (const Settings::Error& e) {
        err << "pizzacab: " << e.what() << "\n";
        return kBadStart;
    } catch (const ReplayError& e) {
        err << "pizzacab: " << e.what() << "\n";
        return kBadStart;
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
    // Made before anything starts too: a file that cannot be written is a mistake of the start.
    FrameTimes frameTimes;
    if (std::string why; launch.frameTimes && !frameTimes.WriteTo(*launch.frameTimes, why)) {
        err << "pizzacab: --frame-times: " << why << "\n";
        return kBadStart;
    }
    options.seed = replay ? replay->seed : launch.seed ? *launch.seed : ClockSeed();
    const DataDirectoryChoice data = replay ? DataDirectoryChoice{std::nullopt, "a replay keeps nothing"} : DataDirectory(launch);
    if (data.path) options.dataDirectory = *data.path;
    options.assetsDirectory = AssetsDirectory();
    // A player at the window opens links in the browser; headless runs and replays (whose
    // player pressed "Rate us" long ago) only record them.
    options.openUrlsInSystem = !launch.headless && !replay;
    // Demos and scripts step by --dt (below): their pictures come in frames that the seed fixes.
    if (launch.demo || script || replay) options.pictureDelivery = PictureDecoder::Delivery::kNextPoll;

    Engine engine(std::move(options));
    if (!data.path && !replay) engine.log().Error("No data directory: " + data.whyNone + "; this run saves nothing");
    RegisterScenes(engine.scenes());
    // The game starts at the first scene of the list, the splash, unless told otherwise (or a
    // replay's run started elsewhere). An unknown name is said here, once; the engine would log
    // it as well.
    std::string start = replay ? replay->startScene : launch.scene ? *launch.scene : engine.scenes().NameAt(0);
    if (!engine.scenes().Has(start)) {
        err << "pizzacab: " << (replay ? *launch.replay : std::string("--scene")) << ": there is no scene named '" << start
            << "' (" << SceneNames(engine) << ")\n";
        return kBadStart;
    }
    if (replay) {
        try {
            CheckRules(*replay, *launch.replay, LevelReplay::RulesFingerprint(engine.assetsDirectory()));
        } catch (const ReplayError& e) {
            err << "pizzacab: " << e.what() << "\n";
            return kBadStart;
        }
        // The sound, music and graphics chosen too are the recorded run's.
        RestoreStart(*replay, engine);
    }
    // Every level a player or a script plays is recorded; a demo's and a replay's are not.
    std::optional<LevelRecorder> recorder;
    if (!launch.demo && !replay) recorder.emplace(engine, PIZZACAB_VERSION, start, data.path);
    // A run that sets a level's best time keeps its recording as that level's best run.
    if (recorder) LevelReplay::KeepBestRuns();
    // Ghosts are the player's own runs: neither the autopilot's demo nor a replay leaves one.
    if (launch.demo || replay) engine.ghostFiles().HoldWrites(true);
    ApplyStoredSettings(engine);

    std::unique_ptr<SdlFrontend> window;
    if (!launch.headless) {
        std::string why;
        // Without a data directory F12 saves no picture, as no other file is saved.
        std::string shots = data.path ? *data.path + "/screenshots" : std::string();
        SdlFrontend::Options look{launch.width, launch.height, launch.fullscreen, shots};
        // The window bears the name the title art shows, as the desktop's menu entry does.
        if (!GameDisplayName().empty()) look.title = GameDisplayName();
        RememberWindow(engine, data.path, launch, look);
        window = SdlFrontend::Open(look, why);
        if (!window) {
            err << "pizzacab: " << why << "\n";
            return kBadStart;
        }
        if (auto output = SdlAudioOutput::Open(engine.log())) engine.audio().SetOutput(std::move(output));
        window->SetFrameTimes(&frameTimes);
    }
    // The file of frame times is whole only once closed; a failure to write it is said, though
    // the run's own exit code stands.
    auto closeFrameTimes = [&] {
        if (std::string why; !frameTimes.Close(why)) {
            engine.log().Error("Frame times: " + why);
            err << "pizzacab: --frame-times: " << why << "\n";
        }
    };
    if (replay) {
        int replayed = PlayReplay(engine, *replay, launch, start, window.get(), script, frameTimes, out, err);
        closeFrameTimes();
        return replayed;
    }

    // A scene whose builder fails has been named, with the reason, by the engine's log line.
    if (!engine.LoadScene(start)) return kBadStart;

    // Pick the run's parts. A demo wins over a script, which wins over a game played by hand.
    // Demos and scripts step by --dt even in a window, so that the same seed plays the same run;
    // only the game played at the window follows the clock.
    FrameLoopParts parts;
    parts.clock = FixedStepClock(launch.dt);
    parts.finished = [&engine] { return engine.application().hasQuit(); };
    parts.times = &frameTimes;
    std::optional<DemoPlayer> demo;
    std::optional<ScriptPlayer> player;
    if (launch.demo) {
        demo.emplace(engine, out);
        // A demo of a scene that did not load would play nothing and say "0 events" as if that
        // were the game's doing: the engine's log line names the scene and the reason.
        if (!demo->Begin(launch.demoMode)) return kBadStart;
        parts.driver = &*demo;
        parts.finished = [&engine, seconds = launch.demoSeconds] {
            return engine.application().hasQuit() || engine.time().unscaledTime() >= seconds;
        };
    } else if (script) {
        ScriptHooks hooks = GameScriptHooks(engine, window.get());
        if (recorder) hooks.actedDirectly = [&recorder](const std::string& command) { recorder->ActedDirectly(command); };
        player.emplace(engine, *script, launch.dt, std::move(hooks), out, err);
        parts.driver = &*player;
        parts.finished = [&player] { return player->finished(); };
    } else if (window) {
        parts.clock = WallClock(kLongestWindowedStep);
    }

    RunFrameLoop(engine, window.get(), parts);

    if (recorder) recorder->Finish();
    if (demo) demo->PrintSummary();
    closeFrameTimes();
    return FlushAtExit(engine, err, player ? player->exitCode() : 0);
}
