#pragma once

#include <optional>
#include <string>

#include "game/GhostTrack.h"
#include "game/PersonalBests.h"
#include "platform/Component.h"

class SceneNode;

// The player's run of a level, beside the controller on its node: the run's clock and its taxi's
// poses, and at its end its place among the personal bests.
//
// The clock starts in the physics step in which the taxi first moves under its own power (a
// teleport, such as the placing of the taxi when a mission's call ends, does not start it), so
// that reading a card or listening to the call costs no time, and it counts game time in
// physics steps. A finished mission or test whose time beats the level's best stores the time
// and keeps the run's poses as the level's ghost; a career run counts its deliveries.
class LevelRun : public Component {
public:
    void Awake() override;
    void FixedUpdate() override;

    // Called by the controller as the level completes: the run's time is taken now. Only the
    // first call of a run that started and did not fail counts.
    void Finish();
    // Called by the controller as the level fails: a later Finish counts for nothing.
    void Fail();
    // Called as a career passenger has been delivered.
    void CountDelivery();

    // Seconds of the run's clock at the latest physics step (0 before the taxi first moved), the
    // clock the ghost keeps to.
    double seconds() const;
    bool started() const { return started_; }
    // Whether the run finished with a time: a mission or test that started and did not fail.
    bool finished() const { return result_.has_value(); }
    // What the finished run did to its level's best; nothing before such a finish.
    const std::optional<PersonalBests::TimeResult>& result() const { return result_; }
    // The line the level-end cards add for this run ("Time 41.6 s · New best!", "Passengers 4 ·
    // Best 6"); empty when it has none to add.
    std::string Line(bool onFailureCard) const;

    // The ghost file of a level: "best-test-1.ghost".
    static std::string GhostFileName(GameMode mode, int level);

    SceneNode* taxi = nullptr;  // the player's car this level
    int car = 1;                // its number in the showroom

private:
    void KeepGhost(GameMode mode, int level);

    bool started_ = false;
    bool failed_ = false;
    bool over_ = false;     // finished, whether it counted or not: no more poses
    double startTime_ = 0;  // physics time at which the taxi stood at its first pose
    long steps_ = 0;        // physics steps since then
    GhostTrack track_;
    std::optional<PersonalBests::TimeResult> result_;
    int deliveries_ = 0;
    std::optional<int> careerBestBefore_;  // the career's best as it stood when the run began
};
