#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/FrameLoop.h"
#include "app/HeldRefs.h"

class Engine;

// `--demo`: the autopilot plays a mode on its own. It dismisses the mode's first-time hint and
// objective screens after a moment, restarts a level that ended, and prints one line per event
// (a mission's call, where the autopilot sets off to, pick-up, drop-off, coins, XP, level end)
// with the game time it happened at, and a summary when the run is over.
class DemoPlayer : public FrameDriver {
public:
    DemoPlayer(Engine& engine, std::ostream& out) : engine_(engine), out_(out), refs_(engine) {}

    // Starts the mode (1 free roam, 2 test, 3 career, 4 mission) in the game-play scene; false
    // when that scene cannot be loaded (the engine's log says why), and then nothing is played.
    bool Begin(int mode);
    void AfterFrame() override;
    // The closing line: the events seen, the seconds played and how many of them a second of
    // the wall clock played since Begin().
    void PrintSummary();

private:
    void Report(const std::string& what);

    Engine& engine_;
    std::ostream& out_;
    // The screens and buttons it watches every frame, and the cars it keeps on autopilot.
    HeldRefs refs_;
    int coins_ = 0, xp_ = 0;
    std::uint64_t logSeen_ = 0;  // the log's lines written when it last looked
    double hintSince_ = -1, objectiveSince_ = -1, endSince_ = -1;
    int events_ = 0;
    std::vector<std::uint64_t> piloted_;  // the serials of the cars last switched to the autopilot
    std::uint64_t goal_ = 0;              // the serial of the zone the autopilot last set off to
    bool calling_ = false;                // a mission's call showed at the last frame
    std::chrono::steady_clock::time_point wallStart_;
};
