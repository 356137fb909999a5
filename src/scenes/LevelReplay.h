#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

class Engine;
class PrefsStore;

// What a level is to its recording: which scene plays levels, which level is playing, and the
// fingerprint of the rules it is played by.
namespace LevelReplay {

inline constexpr std::string_view kLevelScene = "_GamePlay";

// The level as its files name it: the mode's word ("free", "test", "career", "mission") and its
// number (the mission or test chosen; 1 for free roam and the career).
struct Level {
    std::string mode;
    int level = 1;
};
Level Playing(const PrefsStore& prefs);

// Where the nodes of the level stood (ReplaySceneDigest), as a recording and its replay compare
// them: the ghost is left out, for it is only drawn, and a replay (with no data directory) has
// no ghost file to show.
std::uint64_t SceneDigest(const Engine& engine);

// From now on, for the current engine: a run that sets a level's best time keeps its recording
// as that level's best run too (best-<mode>-<level> beside the latest runs).
void KeepBestRuns();

// The files of the data directory that change what a key does, kept in a recording as the run
// started with them: the key bindings. A replay plays with the recorded ones, never with the
// bindings of the machine it plays on.
inline constexpr const char* kFilesThatChangePlay[] = {"controls.json"};

// A digest of what decides how a level plays, other than the code's own lines: the content
// tables (mission times, texts, names), the rewards, the physics step, the city map's files and
// kRulesRevision, which a change to the rules' code raises. Two games with the same fingerprint
// play a recording alike; a replay recorded under another is refused.
std::string RulesFingerprint(const std::filesystem::path& assetsDirectory);
// Raised by hand with every change to the game's code that makes the same input play otherwise
// (a car's grip, a spawn rule, a timer), as a save format is.
inline constexpr int kRulesRevision = 1;

}  // namespace LevelReplay
