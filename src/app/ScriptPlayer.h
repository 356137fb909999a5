#pragma once

#include <functional>
#include <iosfwd>
#include <string>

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
};

// Plays a script against a running engine. Every command is tried; a failed one prints
//   FILE:LINE: COMMAND: expected ..., got ...
// and the run goes on. Run() returns 0 when every command held, 1 when one failed.
class ScriptPlayer {
public:
    ScriptPlayer(Engine& engine, std::function<void()> frame, double frameStep, ScriptHooks hooks,
                 std::ostream& out, std::ostream& err);

    int Run(const Script& script);

private:
    struct Outcome {
        bool held = true;
        std::string expected, got;
    };
    Outcome Execute(const ScriptCommand& command);
    Outcome Evaluate(const ScriptCondition& condition) const;
    int FramesFor(double seconds) const;
    bool RunFrame();

    Engine& engine_;
    std::function<void()> frame_;
    double frameStep_;
    ScriptHooks hooks_;
    std::ostream& out_;
    std::ostream& err_;
    bool quit_ = false;
};
