/*
 * Replays a recorded run as a car that follows the clock of the player's own run. Start loads the
 * track once, and switches the node off if there is none. After that, each frame places the car
 * where the track has it at the run's current time.
 */
#include "game/GhostCar.h"

#include "game/GamePlayScript.h"
#include "game/LevelRun.h"
#include "game/PersonalBests.h"
#include "game/PrefKeys.h"
#include "platform/Engine.h"
#include "platform/Quat.h"
#include "platform/Shape.h"

void GhostCar::Start() {
    GamePlayScript* game = GamePlayScript::_instance;
    bool wanted = game && run && engine().prefs().GetInt(PrefKeys::Ghost, 1) != 0;
    GameMode mode = game ? game->currentMode : GameMode::FreeMode;
    int level = !game ? 0 : mode == GameMode::MissionMode ? game->selectedMissionPref : game->selectedDrivingTestPref;
    if (wanted && PersonalBests::TimeKey(mode, level)) {
        std::string name = LevelRun::GhostFileName(mode, level);
        GhostFiles& files = engine().ghostFiles();
        GhostFiles::ReadResult file = files.Read(name, GhostTrack::kMaxTextBytes);
        std::string error;
        // A read that gives neither text nor a problem is passed over without a log entry.
        if (file.text) {
            track_ = GhostTrack::Parse(*file.text, error);
            if (!track_) engine().log().Error("Ghost: " + files.PathOf(name).string() + ": " + error + "; no ghost this time");
        } else if (!file.problem.empty()) {
            engine().log().Error("Ghost: " + file.problem + "; no ghost this time");
        }
    }
    if (!track_) {
        node().SetActive(false);
        return;
    }
    if (body) {
        // Cars count from 1, so car 1 takes variant 0 and paints[0]. A negative number becomes
        // huge in this cast and fails the range test, keeping the body's colour.
        auto number = static_cast<std::size_t>(track_->car);
        body->variant = track_->car - 1;
        if (number >= 1 && number <= paints.size()) body->color = paints[number - 1];
        body->opacity = kOpacity;
    }
    Place();
}

void GhostCar::Update() { Place(); }

void GhostCar::Place() {
    if (!track_ || !run) return;
    GhostTrack::Pose pose = track_->At(run->seconds());
    node().SetPositionAndRotation({pose.x, 0, pose.z}, Quat::Euler({0, pose.yaw, 0}));
}
