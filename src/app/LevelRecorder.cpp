/*
 * Turns engine events into one recording per level. Frame starts feed a single stream that runs
 * from the recorder's creation, and the building of the level scene opens a header copied from the
 * run's starting state. A later scene, a quit or Finish() leads to End(), which seals that header
 * with digests and hands it over with the whole stream.
 */
#include "app/LevelRecorder.h"

#include <ctime>

#include "platform/Engine.h"
#include "platform/detail/AtomicFile.h"
#include "scenes/LevelReplay.h"

namespace {

// The most of a file that changes play (a few key bindings) a recording keeps.
constexpr std::size_t kMaxPlayFileBytes = 64 * 1024;

std::string LocalTime(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

}  // namespace

LevelRecorder::LevelRecorder(Engine& engine, std::string gameVersion, std::string startScene,
                             const std::optional<std::string>& dataDirectory)
    : engine_(engine) {
    start_.gameVersion = std::move(gameVersion);
    start_.startScene = std::move(startScene);
    start_.seed = engine_.random().seed();
    for (const auto& [key, entry] : engine_.settings().entries()) start_.settings[key] = entry.value;
    start_.prefs = engine_.prefs().values();
    for (const auto& [key, value] : engine_.remoteConfig().values()) start_.remoteConfig[key] = value;
    start_.reachable = engine_.network().IsReachable();
    for (const char* name : LevelReplay::kFilesThatChangePlay) {
        // Without a data directory startFiles stays empty; a file that could not be read is
        // likewise left out.
        if (!dataDirectory) break;
        detail::SmallFileRead read = detail::ReadSmallRegularFile(std::filesystem::path(*dataDirectory) / name, kMaxPlayFileBytes);
        if (read.outcome == detail::SmallFileRead::Outcome::kRead) start_.startFiles[name] = std::move(read.text);
    }
    building_ = engine_.sceneBuilding.Subscribe([this](std::string_view name) { OnSceneBuilding(name); });
    begins_ = engine_.frameBegins.Subscribe([this](double step) { OnFrameBegins(step); });
    ended_ = engine_.frameEnded.Subscribe([this] { OnFrameEnded(); });
    loaded_ = engine_.sceneLoaded.Subscribe([this](Scene& scene) { OnSceneLoaded(scene); });
}

LevelRecorder::~LevelRecorder() {
    // The callbacks capture this, so none may stay subscribed once the recorder is gone.
    engine_.sceneBuilding.Unsubscribe(building_);
    engine_.frameBegins.Unsubscribe(begins_);
    engine_.frameEnded.Unsubscribe(ended_);
    engine_.sceneLoaded.Unsubscribe(loaded_);
}

void LevelRecorder::ActedDirectly(std::string_view command) {
    // The first command is kept and never cleared, so End() drops this level and all later ones.
    if (actedBy_.empty()) actedBy_ = std::string(command);
}

void LevelRecorder::Finish() {
    if (level_) End("quit");
}

void LevelRecorder::OnSceneBuilding(std::string_view name) {
    // Comes before the name check so that a restarted level gets its digest too, before End()
    // below uses it. Only the first scene built after the level counts.
    if (level_ && !sceneDigest_) sceneDigest_ = LevelReplay::SceneDigest(engine_);
    if (name != LevelReplay::kLevelScene) return;
    if (level_) End("scene " + std::string(name));
    // Worked out at the first level, once the engine has set the content tables up.
    if (start_.rules.empty()) start_.rules = LevelReplay::RulesFingerprint(engine_.assetsDirectory());
    LevelReplay::Level playing = LevelReplay::Playing(engine_.prefs());
    Replay level = start_;
    level.mode = playing.mode;
    level.level = playing.level;
    level.recordedAt = LocalTime(std::time(nullptr));
    level.levelBuild = ++levelBuilds_;
    // Frames are indexed from zero: with 120 already added, levelFrame is 120, the index of the
    // next one added.
    level.levelFrame = frames_.count();
    level_ = std::move(level);
    endAtFrameEnd_.reset();
    // End() leaves the digest set, and a stale one would stop the next level from taking its own.
    sceneDigest_.reset();
    log_.Start(engine_.log());
    engine_.replays().BeginLevel(playing.mode, playing.level);
}

// Frames outside levels are added too, since a replay starts from the run's beginning.
void LevelRecorder::OnFrameBegins(double step) { frames_.Add(step, engine_.input().fed()); }

void LevelRecorder::OnFrameEnded() {
    if (!level_) return;
    if (endAtFrameEnd_) {
        End(*endAtFrameEnd_);
        return;
    }
    log_.CatchUp(engine_.log());
    if (engine_.application().hasQuit()) End("quit");
}

void LevelRecorder::OnSceneLoaded(Scene& scene) {
    if (!level_ || scene.name() == LevelReplay::kLevelScene) return;
    // The frame that replaced the level is its last: it ends with that frame, as its replay does.
    if (engine_.inFrame()) {
        endAtFrameEnd_ = "scene " + scene.name();
    } else {
        End("scene " + scene.name());
    }
}

void LevelRecorder::End(std::string how) {
    // Moving the header out and clearing level_ first makes each level end once; a later Finish()
    // then finds nothing to do.
    Replay r = std::move(*level_);
    level_.reset();
    endAtFrameEnd_.reset();
    std::string level = r.mode + " " + std::to_string(r.level);
    if (!actedBy_.empty()) {
        engine_.replays().Drop();
        engine_.log().Info("Replays: " + level + " is not kept: the script acted on the game directly (" + actedBy_ +
                           "), so the recorded input alone would not play it again");
        return;
    }
    if (!engine_.replays().writable()) {
        engine_.replays().Drop();
        if (!toldUnwritable_) engine_.log().Info("Replays: levels are not kept: " + engine_.replays().whyNotWritable());
        toldUnwritable_ = true;
        return;
    }
    // Picks up lines logged since the last look, including those of a frame that ended the level,
    // where OnFrameEnded() returns before its own catch-up.
    log_.CatchUp(engine_.log());
    // When no other scene started to be built, as on a quit, the scene is digested here instead.
    r.ending = {std::move(how), log_.lines(), log_.digest(), ReplayDigest(engine_.prefs().values()),
                sceneDigest_ ? *sceneDigest_ : LevelReplay::SceneDigest(engine_)};
    // The stream is not cut or cleared, so a second level's recording also holds the first level's
    // frames. When nothing is kept, no line claims a file.
    if (auto file = engine_.replays().Keep(EncodeReplay(r, frames_), std::time(nullptr))) {
        engine_.log().Info("Replays: " + level + " recorded in " + file->string());
    }
}
