#pragma once

#include <chrono>
#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/FrameLoop.h"
#include "platform/Event.h"
#include "platform/ReplayFile.h"

class Engine;
class Settings;

// Reads a replay file: one that cannot be read, is damaged or of another format is refused with
// a ReplayError naming the file.
Replay ReadReplay(const std::string& file);
// Refuses, as a ReplayError, a replay recorded by a game whose rules differ from this one's
// (LevelReplay::RulesFingerprint, worked out once the engine has set the content tables up).
void CheckRules(const Replay& replay, const std::string& file, const std::string& rulesNow);
// The settings a replay plays with: the recorded ones, with the network as the level found it
// and nothing fetched (a replay must not depend on what a server answers today). A recorded
// setting this game does not have is refused as a ReplayError.
void ApplyReplaySettings(const Replay& replay, const std::string& file, Settings& settings);

// The stored progress and the remote values become the ones the recorded run started with, and
// only those.
void RestoreStart(const Replay& replay, Engine& engine);

// Plays a recorded level again, as the driver of the frame loop. Made before the run's first
// scene loads; Begin plays the recorded run up to the level unseen and as fast as it can, then
// the loop plays the level, each frame with the recorded step and the input fed before it.
// In a window it keeps the recorded pace, which the window's keys change: Space pauses, Right
// doubles the speed (up to 16 times, then back to 1), Escape ends the replay; headless it plays
// as fast as it can. An inner driver (a script's checks) takes its turn before each frame.
class ReplayPlayer : public FrameDriver {
public:
    ReplayPlayer(Engine& engine, const Replay& replay, std::string file, bool realTime, std::ostream& out,
                 std::ostream& err);

    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;
    ~ReplayPlayer();

    // Plays the run up to the level. False, with a line on stderr, when the level did not come
    // where it was recorded (the run went another way before it).
    bool Begin();
    void SetInner(FrameDriver* inner) { inner_ = inner; }

    void BeforeFrame() override;
    void AfterFrame() override;
    // The next frame's step, for the loop's clock.
    double NextStep() const;
    bool finished() const { return ended_ || next_ == replay_.frames.size(); }
    bool paused() const { return paused_; }
    // A key of the window, by SDL's name.
    void KeyPressed(const std::string& key);
    // What the window shows over the game: the speed, or that the replay is paused.
    std::string Banner() const;

    // Says how the replay ended: as recorded (0), or otherwise (1); a replay ended early by the
    // player has nothing to compare and counts as 0.
    int Summary();

private:
    void Pace();
    void Anchor();
    void PlayFrame();

    Engine& engine_;
    const Replay& replay_;
    std::string file_;
    bool realTime_;
    std::ostream& out_;
    std::ostream& err_;
    FrameDriver* inner_ = nullptr;
    std::size_t next_ = 0;     // the next frame to play
    bool fed_ = false;         // its input is fed
    std::uint64_t frameBefore_ = 0;  // the engine's frame count before it
    bool paused_ = false;
    bool ended_ = false;  // by Escape
    int speed_ = 1;
    ReplayLogDigest log_;
    int levelBuilds_ = 0;
    std::optional<std::uint64_t> sceneDigest_;  // as the scene after the level started to be built
    Event<std::string_view>::Token building_ = 0;
    // The pace: the wall clock and the recorded time at the last change of speed or pause.
    std::chrono::steady_clock::time_point wallAnchor_;
    double playedAnchor_ = 0, played_ = 0;
};
