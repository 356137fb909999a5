#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "app/FrameLoop.h"
#include "app/Script.h"

class Engine;
class SceneNode;

// What the scenes and the front end add to the script player. An empty hook makes its command
// fail with "not available in this build".
struct ScriptHooks {
    std::function<void(int mode)> setMode;                     // set mode N
    std::function<std::string(SceneNode& target)> teleport;    // "" on success, else why not
    std::function<void(bool on)> autopilot;
    std::function<std::string(const std::string& file)> screenshot;  // "" on success, else why not
    // Told of each command that acts on the game other than as a player's input does (`click`,
    // `load`, `set`, `teleport`, `autopilot`, `ad`), with its line: a level it acts on cannot be
    // replayed from its input.
    std::function<void(const std::string& command)> actedDirectly;
    // Alongside a replay, whose input is the recorded one, only checks run: every command that
    // acts (those above, and `key`, `pad`, `pointer`, `focus`) fails.
    bool checksOnly = false;
};

// Plays a script against a running engine, as the driver of its frame loop. Every command is
// tried; a failed one prints
//   FILE:LINE: COMMAND: expected ..., got ...
// and the run goes on. Once the game has quit, no frame runs any more and each command left
// fails; a `quit` command ends the script.
class ScriptPlayer : public FrameDriver {
public:
    // `script` must outlive the player. `frameStep` is the loop's fixed step in seconds, which
    // turns a wait's seconds into frames.
    ScriptPlayer(Engine& engine, const Script& script, double frameStep, ScriptHooks hooks, std::ostream& out,
                 std::ostream& err);

    // Runs the commands that need no frame, up to the next one that waits for frames or the end.
    void BeforeFrame() override;
    void AfterFrame() override;
    // Every command has been tried: the run is over.
    bool finished() const { return finished_; }
    // 0 when every command held, 1 when one failed.
    int exitCode() const { return failures_ == 0 ? 0 : 1; }

private:
    struct Outcome {
        bool held = true;
        std::string expected, got;
    };
    // A `wait`, `frames` or `until` between its frames.
    struct Waiting {
        const ScriptCommand* command = nullptr;
        int framesLeft = 0;  // the frames it runs at most from here
        Outcome last;        // until: the condition as seen before the last frame
    };
    void Begin(const ScriptCommand& command);
    bool WaitIsOver();
    void Report(const ScriptCommand& command, const Outcome& outcome);
    void Finish();
    Outcome Execute(const ScriptCommand& command);
    Outcome Evaluate(const ScriptCondition& condition) const;
    int FramesFor(double seconds) const;

    Engine& engine_;
    const Script& script_;
    double frameStep_;
    ScriptHooks hooks_;
    std::ostream& out_;
    std::ostream& err_;
    std::size_t next_ = 0;  // the next command to begin
    Waiting waiting_;
    int failures_ = 0;
    bool quit_ = false;
    bool finished_ = false;
};
