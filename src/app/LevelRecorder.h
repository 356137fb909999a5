#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Event.h"
#include "platform/ReplayFile.h"

class Engine;
class Scene;

// Records every level played, as the run from the game's start up to the level's end
// (ReplayFile.h says why). It is made before the first scene loads and keeps, from then on, what
// the run started with and each frame's step and input. A level begins as the game-play scene
// starts to be built and ends with the frame in which another scene replaces it or the game
// quits; its recording then goes to the data directory's replays/ (ReplayArchive). Nothing is
// written before a level ends, so a game killed mid-level leaves every file as it was.
//
// Once a script acts on the game other than as a player's input does, no later level of the run
// plays again from the recorded input: each is not kept, with one log line. A replay and a demo
// record nothing (neither makes a recorder).
class LevelRecorder {
public:
    // Takes what the run starts with; `startScene` is the first scene it will load, and
    // `dataDirectory` (when there is one) holds the files that change play.
    LevelRecorder(Engine& engine, std::string gameVersion, std::string startScene,
                  const std::optional<std::string>& dataDirectory);
    ~LevelRecorder();
    LevelRecorder(const LevelRecorder&) = delete;
    LevelRecorder& operator=(const LevelRecorder&) = delete;

    // A script acted on the game directly (`click`, `teleport`, ...); `command` names it.
    void ActedDirectly(std::string_view command);
    // The run is over: a level still playing ends with it, as by quitting.
    void Finish();

    bool recordingLevel() const { return level_.has_value(); }

private:
    void OnSceneBuilding(std::string_view name);
    void OnFrameBegins(double step);
    void OnFrameEnded();
    void OnSceneLoaded(Scene& scene);
    void End(std::string how);

    Engine& engine_;
    Replay start_;               // the header: what the run started with
    ReplayFrameStream frames_;   // every frame since
    std::optional<Replay> level_;  // the header of the level playing, if one is
    int levelBuilds_ = 0;
    std::string actedBy_;  // the run's first direct action, if any
    std::optional<std::string> endAtFrameEnd_;  // the level ended inside a frame: how
    std::optional<std::uint64_t> sceneDigest_;  // taken as the next scene started to be built
    bool toldUnwritable_ = false;
    ReplayLogDigest log_;
    Event<std::string_view>::Token building_ = 0;
    Event<double>::Token begins_ = 0;
    Event<>::Token ended_ = 0;
    Event<Scene&>::Token loaded_ = 0;
};
