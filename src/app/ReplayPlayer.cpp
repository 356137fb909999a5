/*
 * Takes a recorded run from its file to a verdict: the recording is decoded and checked, its
 * settings and starting state are put in place, and its frames are fed to the engine again. Begin
 * runs the frames before the level in one go; the level's frames then run one per turn of the
 * loop, between BeforeFrame and AfterFrame. Both advance next_, while a subscription to scene
 * builds decides when the log digest starts and when the scene digest is taken. Summary holds
 * these digests against the recorded ones once the frames are used up.
 */
#include "app/ReplayPlayer.h"

#include <cinttypes>
#include <ostream>
#include <thread>

#include "platform/ControlsFile.h"
#include "platform/Engine.h"
#include "platform/EngineSettings.h"
#include "platform/detail/AtomicFile.h"
#include "platform/net/Network.h"
#include "scenes/LevelReplay.h"

namespace {

constexpr int kFastest = 16;

// Sixteen digits with leading zeros, and a 17th char for the terminating null: 255 gives
// 00000000000000ff.
std::string Hex(std::uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, v);
    return text;
}

}  // namespace

Replay ReadReplay(const std::string& file) {
    detail::SmallFileRead read = detail::ReadSmallRegularFile(file, Replay::kMaxBytes);
    if (read.outcome != detail::SmallFileRead::Outcome::kRead) {
        throw ReplayError(read.problem.empty() ? file + ": cannot be read" : read.problem);
    }
    Replay replay = DecodeReplay(read.text, file);
    // Past this check at least one level frame exists, so the frame count less levelFrame is 1 or
    // more wherever Summary prints it.
    if (replay.levelFrame >= replay.frames.size()) throw ReplayError(file + ": the replay holds no frame of its level");
    return replay;
}

void CheckRules(const Replay& replay, const std::string& file, const std::string& rulesNow) {
    if (replay.rules == rulesNow) return;
    throw ReplayError(file + ": recorded by pizzacab " + replay.gameVersion + ", whose rules differ from this game's (rules " +
                      replay.rules + ", here " + rulesNow + "): it would play otherwise");
}

void ApplyReplaySettings(const Replay& replay, const std::string& file, Settings& settings) {
    try {
        for (const auto& [key, value] : replay.settings) settings.Set(key, value, file);
        // Set after the recorded settings, so that reachability and the emptied addresses have the
        // last word over what the loop above stored.
        settings.Set(Network::kReachability.key(), std::string(replay.reachable ? "online" : "offline"), file);
        // The addresses a run fetches from; the last is the promotion's (src/promo declares it).
        for (const char* fetched : {Network::kProbeUrl.key(), EngineSettings::kRemoteConfigUrl.key(), "promoDescriptorUrl"}) {
            if (settings.entries().contains(fetched)) settings.Set(fetched, std::string(), file);
        }
    } catch (const Settings::Error& e) {
        throw ReplayError(std::string(e.what()) + ": recorded by a game with other settings");
    }
}

void RestoreStart(const Replay& replay, Engine& engine) {
    PrefsStore& prefs = engine.prefs();
    // Walks a copy of the stored values, since DeleteKey changes the store while the loop is
    // running.
    for (const auto& [key, value] : std::map(prefs.values())) {
        if (!replay.prefs.contains(key)) prefs.DeleteKey(key);
    }
    for (const auto& [key, value] : replay.prefs) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            prefs.SetInt(key, *i);
        } else {
            prefs.SetString(key, std::get<std::string>(value));
        }
    }
    for (const auto& [key, value] : replay.remoteConfig) engine.remoteConfig().Set(key, value);
    // The keys meant what the run's controls.json bound them to, which this replay's run (with no
    // data directory) would otherwise read as the defaults.
    if (auto controls = replay.startFiles.find(ControlsFile::kFileName); controls != replay.startFiles.end()) {
        std::string name = std::string("the recording's ") + ControlsFile::kFileName;
        if (auto bindings = ControlsFile::Parse(controls->second, name, engine.log())) engine.playerInput().UseBindings(*bindings);
    }
}

ReplayPlayer::ReplayPlayer(Engine& engine, const Replay& replay, std::string file, bool realTime, std::ostream& out,
                           std::ostream& err)
    : engine_(engine), replay_(replay), file_(std::move(file)), realTime_(realTime), out_(out), err_(err) {
    // The run before the level is this replay's way there, not what it shows: its lines are kept
    // out of the log shown, which starts with the level's.
    engine_.log().SetEcho(false);
    building_ = engine_.sceneBuilding.Subscribe([this](std::string_view name) {
        // Tested before the counter below moves, so the level's own build does not trigger it.
        // With levelBuild 2, the second build of the level scene starts the log digest, and the
        // next build of whatever scene takes the scene digest, once, while the level's end state
        // still stands.
        if (levelBuilds_ >= replay_.levelBuild && !sceneDigest_) sceneDigest_ = LevelReplay::SceneDigest(engine_);
        // The counter moves only for the level scene, as the name test short-circuits; builds of
        // other scenes leave it alone.
        if (name != LevelReplay::kLevelScene || ++levelBuilds_ != replay_.levelBuild) return;
        engine_.log().SetEcho(true);
        log_.Start(engine_.log());
    });
}

// The subscribed lambda holds this, so it must be gone before the object is.
ReplayPlayer::~ReplayPlayer() { engine_.sceneBuilding.Unsubscribe(building_); }

bool ReplayPlayer::Begin() {
    while (next_ < replay_.levelFrame && !engine_.application().hasQuit()) {
        PlayFrame();
    }
    // The frames are used up or the game has quit, yet the level scene was not built often enough.
    // The echo is still off here and is put back before the caller goes on.
    if (levelBuilds_ < replay_.levelBuild) {
        engine_.log().SetEcho(true);
        err_ << "replay: " << file_ << ": the run went another way than recorded before the level began\n";
        return false;
    }
    // The pace is measured from here, so the time spent on the unseen frames does not count as lag
    // to be caught up.
    Anchor();
    return true;
}

void ReplayPlayer::PlayFrame() {
    const Replay::Frame& frame = replay_.frames[next_];
    for (const Input::Fed& fed : frame.fed) engine_.input().Feed(fed);
    engine_.Frame(frame.step);
    ++next_;
}

void ReplayPlayer::Anchor() {
    // Both clocks are taken together. Without this, going from 1x to 2x after 10 s would give 10 /
    // 2 - 10 = -5, and the replay would rush on without waiting until that debt was gone.
    wallAnchor_ = std::chrono::steady_clock::now();
    playedAnchor_ = played_;
}

void ReplayPlayer::Pace() {
    // Waits until the wall clock, at the chosen speed, has caught up with the recorded time.
    double ahead = (played_ - playedAnchor_) / speed_ -
                   std::chrono::duration<double>(std::chrono::steady_clock::now() - wallAnchor_).count();
    // If 3 s were played since the anchor at 2x, they are due after 1.5 s; at 1.4 s on the wall
    // clock this sleeps 0.1 s. The cap keeps one call short, and a longer wait is made up on later
    // frames, as it is worked out from the anchor each time.
    if (ahead > 0) std::this_thread::sleep_for(std::chrono::duration<double>(std::min(ahead, 0.25)));
}

void ReplayPlayer::BeforeFrame() {
    if (inner_) inner_->BeforeFrame();
    // fed_ stays set until AfterFrame sees the engine's frame count move, so turns in which no
    // frame was played do not feed the same input twice.
    if (finished() || fed_) return;
    const Replay::Frame& frame = replay_.frames[next_];
    for (const Input::Fed& fed : frame.fed) engine_.input().Feed(fed);
    fed_ = true;
    frameBefore_ = engine_.time().frameCount();
    if (realTime_) Pace();
}

// The finished test also guards the index, as next_ may equal the number of frames.
double ReplayPlayer::NextStep() const { return finished() ? 0 : replay_.frames[next_].step; }

void ReplayPlayer::AfterFrame() {
    if (fed_ && engine_.time().frameCount() != frameBefore_) {
        // Adds the step of the frame just played, so it has to come before next_ moves on.
        played_ += replay_.frames[next_].step;
        ++next_;
        fed_ = false;
        log_.CatchUp(engine_.log());
        // The checks count frames played, not the pictures of a paused one.
        if (inner_) inner_->AfterFrame();
    } else if (paused_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));  // a paused window redraws, no more
    }
}

void ReplayPlayer::KeyPressed(const std::string& key) {
    if (Input::SameName(key, "Space")) {
        paused_ = !paused_;
    } else if (Input::SameName(key, "Right")) {
        // Runs through 1, 2, 4, 8, 16 and then 1 again.
        speed_ = speed_ >= kFastest ? 1 : speed_ * 2;
    } else if (Input::SameName(key, "Escape")) {
        ended_ = true;
    }
    // Done on resuming too, so the time spent paused is not taken for lag.
    Anchor();
}

std::string ReplayPlayer::Banner() const {
    std::string at = std::to_string(static_cast<int>(played_)) + " s of " +
                     std::to_string(static_cast<int>(replay_.levelSeconds())) + " s";
    if (paused_) return "Replay paused · " + at + " · Space plays · Esc ends";
    return "Replay " + std::to_string(speed_) + "x · " + at + " · Space pauses · Right faster · Esc ends";
}

int ReplayPlayer::Summary() {
    std::string level = replay_.mode + " " + std::to_string(replay_.level);
    // A partial run would differ from the recorded ending anyway, so nothing is compared.
    if (ended_ || next_ < replay_.frames.size()) {
        out_ << "replay: " << file_ << ": " << level << " stopped after " << next_ - replay_.levelFrame << " of "
             << replay_.frames.size() - replay_.levelFrame << " frames\n";
        return 0;
    }
    const Replay::Ending& recorded = replay_.ending;
    std::uint64_t prefs = ReplayDigest(engine_.prefs().values());
    std::string differs;
    // The chain stops at the first difference and names just that one: the log, then the prefs,
    // then the scene.
    if (log_.lines() != recorded.logLines || log_.digest() != recorded.logDigest) {
        differs = "its log (" + std::to_string(log_.lines()) + " lines, " + Hex(log_.digest()) + "; recorded " +
                  std::to_string(recorded.logLines) + " lines, " + Hex(recorded.logDigest) + ")";
    } else if (prefs != recorded.prefsDigest) {
        differs = "its progress (prefs " + Hex(prefs) + "; recorded " + Hex(recorded.prefsDigest) + ")";
    } else if (std::uint64_t scene = sceneDigest_ ? *sceneDigest_ : LevelReplay::SceneDigest(engine_); scene != recorded.sceneDigest) {
        differs = "where things stood at its end (" + Hex(scene) + "; recorded " + Hex(recorded.sceneDigest) + ")";
    }
    if (!differs.empty()) {
        err_ << "replay: " << file_ << ": " << level << " went another way than recorded: " << differs << "\n";
        return 1;
    }
    out_ << "replay: " << file_ << ": " << level << " played " << replay_.frames.size() - replay_.levelFrame
         << " frames (" << static_cast<int>(replay_.levelSeconds()) << " s) and ended as recorded (" << recorded.how
         << ")\n";
    return 0;
}
