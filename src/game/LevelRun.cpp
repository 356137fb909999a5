#include "game/LevelRun.h"

#include <cmath>

#include "game/GamePlayScript.h"
#include "game/Saturating.h"
#include "platform/Engine.h"
#include "platform/physics/Rigidbody.h"

namespace {

// Faster than this, in m/s, the taxi drives: a teleport moves it at no speed at all.
constexpr float kMovingSpeed = 0.05f;
// Physics steps between two kept poses: a pose every 0.1 s, a step every 0.02 s.
constexpr long kStepsPerPose = 5;
static_assert(kStepsPerPose * Time::kFixedDeltaTime > GhostTrack::kPeriodSeconds - 1e-9 &&
              kStepsPerPose * Time::kFixedDeltaTime < GhostTrack::kPeriodSeconds + 1e-9);

GhostTrack::Pose PoseOf(const SceneNode& node) {
    Vec3 p = node.position();
    return {p.x, p.z, node.eulerAngles().y};
}

// The level a mode plays, as the controller copied it at its creation.
int LevelOf(const GamePlayScript& game) {
    return game.currentMode == GameMode::MissionMode ? game.selectedMissionPref : game.selectedDrivingTestPref;
}

}  // namespace

std::string LevelRun::GhostFileName(GameMode mode, int level) {
    return std::string("best-") + PersonalBests::ModeWord(mode) + "-" + std::to_string(level) + GhostFiles::kExtension;
}

void LevelRun::Awake() { careerBestBefore_ = PersonalBests::BestCareerPassengers(engine().prefs()); }

void LevelRun::FixedUpdate() {
    if (over_ || failed_ || !taxi || !taxi->activeInHierarchy()) return;
    if (!started_) {
        const Rigidbody* body = taxi->GetComponent<Rigidbody>();
        if (!body || body->velocity().Length() <= kMovingSpeed) return;
        started_ = true;
        // The pose read in this step is where the last step left the taxi: the run began when
        // that step did.
        startTime_ = engine().time().fixedTime() - Time::kFixedDeltaTime;
        steps_ = 0;
    }
    if (steps_ % kStepsPerPose == 0) track_.Add(PoseOf(*taxi));
    ++steps_;
}

double LevelRun::seconds() const { return started_ ? engine().time().fixedTime() - startTime_ : 0; }

void LevelRun::Finish() {
    if (over_) return;
    over_ = true;
    GamePlayScript* game = GetComponent<GamePlayScript>();
    if (failed_ || !started_ || !game) return;
    GameMode mode = game->currentMode;
    int level = LevelOf(*game);
    if (!PersonalBests::TimeKey(mode, level)) return;
    int milliseconds = ClampToInt32(std::llround(seconds() * 1000));
    result_ = PersonalBests::RecordTime(engine().prefs(), mode, level, milliseconds);
    if (!result_->newBest) return;
    KeepGhost(mode, level);
    PersonalBests::newBestTime.Raise(mode, level);
}

void LevelRun::Fail() { failed_ = true; }

void LevelRun::CountDelivery() {
    deliveries_ = SaturatingAdd(deliveries_, 1);
    PersonalBests::RecordCareerPassengers(engine().prefs(), deliveries_);
}

void LevelRun::KeepGhost(GameMode mode, int level) {
    if (track_.empty()) return;
    track_.car = car;
    std::string name = GhostFileName(mode, level);
    GhostFiles& files = engine().ghostFiles();
    std::string problem = files.Write(name, track_.ToText());
    if (!problem.empty()) engine().log().Error("Ghost: " + files.PathOf(name).string() + " is not kept: " + problem);
}

std::string LevelRun::Line(bool onFailureCard) const {
    const GamePlayScript* game = GetComponent<GamePlayScript>();
    if (onFailureCard) {
        if (!game || game->currentMode != GameMode::CareerMode) return {};
        return PersonalBests::CareerLine(deliveries_, careerBestBefore_);
    }
    return result_ ? PersonalBests::FinishLine(*result_) : std::string();
}
