#pragma once

#include <functional>

class Engine;
class FrameTimes;
class SdlFrontend;

// Every way the game runs plays the same frame loop; a run differs only in the parts it hands
// the loop: how long each frame's step is, who acts between frames, and when the run is over.

// The unscaled step of the next frame, in seconds. Called once a frame, just before the
// window's events are read.
using FrameClock = std::function<double()>;

// A headless, scripted or demo run: every frame advances by the same step, so that a run on the
// same seed plays the same game however fast the machine is.
FrameClock FixedStepClock(double seconds);
// A game at the window follows the wall clock, measured from one call to the next (the first
// call measures from the clock's creation). A step never exceeds `longestStep` seconds, so that
// a stall (a dragged window, a debugger) does not throw the car through a wall.
FrameClock WallClock(double longestStep);

// Acts on the game between frames, from outside them: the demo's autopilot or a script.
class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    // Before the run-is-over check of every frame.
    virtual void BeforeFrame() {}
    // After every frame, once it has been drawn.
    virtual void AfterFrame() {}
};

struct FrameLoopParts {
    FrameClock clock;
    FrameDriver* driver = nullptr;  // none when the player at the window, or nobody, plays
    // Asked before every frame, after the driver's turn; true ends the run.
    std::function<bool()> finished;
    // Where each frame's times go while they are wanted; none when nobody can ask for them.
    FrameTimes* times = nullptr;
    // Asked after the window's events; true holds the game (a paused replay): the frame shown
    // is drawn again and no frame of the game is played.
    std::function<bool()> held = {};
};

// Plays frames until `parts.finished` holds. A frame reads the window's events (when there is a
// window), plays the engine's frame and draws it. Closing the window asks the game to quit, as
// its own Quit button does, so the frame still runs and the game ends at its end.
void RunFrameLoop(Engine& engine, SdlFrontend* window, const FrameLoopParts& parts);
