#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"
#include "platform/Settings.h"
#include "platform/Time.h"
#include "platform/net/RemoteConfig.h"

class Engine;
class SceneNode;

// One level as it was played, enough to play it again to the bit. A level is not played from
// its own start alone: what outlives the menus (an ad being loaded, the sounds playing) shapes it
// as much as the stored progress does, and none of that can be set up afresh. So a recording is
// the run from the game's start, as a seed and a fixed step replay a script: the settings, the
// stored progress and the remote values the game started with, its seed and first scene, and,
// frame by frame, the unscaled step and the input fed before it, up to the level's last frame.
// The level is the part from `levelFrame` on; a replay plays what comes before it unseen.
//
// The file (".pzreplay"): "PZREPLAY", the format (4 bytes, little-endian), the header's length
// (4 bytes) and the header (JSON), the frames' length (4 bytes) and the frames (a compact binary
// stream, ReplayFrameStream), then a 64-bit FNV-1a checksum of everything before it. A frame is
// one byte when nothing was fed and its step is the one before it (every frame of a script); a
// frame at the window adds its step in whole nanoseconds (about 4 bytes).
struct Replay {
    static constexpr std::uint32_t kFormat = 1;
    static constexpr const char* kExtension = ".pzreplay";
    // The most a replay file may hold; an hour at the window takes about 1.2 MB.
    static constexpr std::size_t kMaxBytes = 256 * 1024 * 1024;

    struct Frame {
        double step = 0;  // unscaled seconds
        std::vector<Input::Fed> fed;
    };
    // How the recorded level ended, for the replay to check that it ended the same way.
    struct Ending {
        std::string how;                // "scene _MainMenu", "quit", ...
        std::uint64_t logLines = 0;     // the log lines written from the level's start
        std::uint64_t logDigest = 0;    // their digest (ReplayLogDigest)
        std::uint64_t prefsDigest = 0;  // the prefs at the end (ReplayDigest)
        // The level's nodes as it ended (ReplaySceneDigest): where every car, figure and panel
        // stood, taken as the next scene starts to be built (or at the end, when none is).
        std::uint64_t sceneDigest = 0;
    };

    std::string gameVersion;
    std::string rules;  // the fingerprint of the rules the run was played by
    std::string mode;   // the level's mode: "free", "test", "career", "mission"
    int level = 1;
    std::string recordedAt;  // local time, "2027-01-01 21:10:05"
    std::uint64_t seed = 0;
    std::string startScene;  // the first scene, the splash unless --scene said otherwise
    std::map<std::string, Settings::Value> settings;
    std::map<std::string, PrefsStore::Value> prefs;  // as the game started
    std::map<std::string, RemoteConfig::Value> remoteConfig;
    bool reachable = true;  // the network as the game found it
    // The data directory's files that change how input plays, as the run started with them, by
    // name (LevelReplay::kFilesThatChangePlay: the key bindings of controls.json).
    std::map<std::string, std::string> startFiles;
    // The level begins as the level scene is built for the levelBuild-th time in the run, at the
    // end of the frame before frame levelFrame (or before the first frame, for 0).
    int levelBuild = 1;
    std::size_t levelFrame = 0;
    std::vector<Frame> frames;  // read from a file; a recording writes a ReplayFrameStream
    Ending ending;

    // Seconds of unscaled time that the level's frames span.
    double levelSeconds() const;
};

// The frames as the file keeps them, appended one at a time as the game plays.
class ReplayFrameStream {
public:
    void Add(double step, const std::vector<Input::Fed>& fed);
    std::size_t count() const { return count_; }
    const std::string& bytes() const { return bytes_; }
    // The key and axis names the frames refer to, by number.
    const std::vector<std::string>& names() const { return names_; }

private:
    std::string bytes_;
    std::vector<std::string> names_;
    std::map<std::string, std::uint64_t> index_;
    std::optional<double> previous_;
    std::size_t count_ = 0;
};

// Why a replay file cannot be played: one line, naming the file.
struct ReplayError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The file of a recording: its header (every field but `frames`) and the frames so far.
std::string EncodeReplay(const Replay& header, const ReplayFrameStream& frames);
// Throws ReplayError for a file that is damaged (cut short, altered, not a replay) or of another
// format; `file` names it in the message.
Replay DecodeReplay(std::string_view bytes, const std::string& file);

// Follows the log from a moment on: how many lines it has written since, and their digest. A
// recording and its replay follow it over the same frames, and must come to the same two.
class ReplayLogDigest {
public:
    void Start(const Log& log);
    // Takes in the lines written since the last call.
    void CatchUp(const Log& log);
    std::uint64_t lines() const { return lines_; }
    std::uint64_t digest() const { return digest_; }

private:
    std::uint64_t seen_ = 0;  // Log::written() when last caught up
    std::uint64_t lines_ = 0;
    std::uint64_t digest_ = 0;
};

// FNV-1a, 64 bits: the digests and the checksum, the same on every machine.
std::uint64_t ReplayHash(std::string_view bytes, std::uint64_t hash = 0xCBF29CE484222325ULL);
// A digest of every stored value, in key order.
std::uint64_t ReplayDigest(const std::map<std::string, PrefsStore::Value>& prefs);
// A digest of every node of the active and the persistent scene, in hierarchy order: its name,
// whether it is active, and its world pose to the bit. The nodes `leftOut` names are passed over:
// what is only drawn (a level's ghost), which a replay need not show as its run did.
std::uint64_t ReplaySceneDigest(const Engine& engine, const std::function<bool(const SceneNode&)>& leftOut = {});
