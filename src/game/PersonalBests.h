#pragma once

#include <optional>
#include <string>

#include "game/GameMode.h"
#include "platform/Event.h"

class PrefsStore;

// The player's personal bests, kept in the prefs: for each mission and each driving-licence test
// the shortest time of a finished run (milliseconds of game time), for the career the most
// passengers delivered in one run. A best is replaced only by a run that beats it.
//
//   keys and reads   TimeKey, BestTime, BestCareerPassengers
//   a run's end      RecordTime, RecordCareerPassengers
//   texts            Seconds ("41.6 s"), FinishLine, CareerLine
//   the hook         newBestTime: a mission's or test's run has just set a new best
class PersonalBests {
public:
    // What a finished run did to its level's best time.
    struct TimeResult {
        int milliseconds = 0;
        std::optional<int> previousBest;  // milliseconds; none before the level's first finish
        bool newBest = false;
    };

    // The prefs key of a level's best time; nothing for free roam and the career, which have none.
    static std::optional<std::string> TimeKey(GameMode mode, int level);
    // The stored best time in milliseconds; nothing when none is stored (or what is stored is no
    // time: not a positive whole number).
    static std::optional<int> BestTime(const PrefsStore& prefs, GameMode mode, int level);
    static std::optional<int> BestCareerPassengers(const PrefsStore& prefs);

    // Stores a finished run's time when it beats the best (strictly fewer milliseconds) or when
    // there is none; a slower or equal run leaves the best as it was.
    static TimeResult RecordTime(PrefsStore& prefs, GameMode mode, int level, int milliseconds);
    // Stores the passengers of the career run under way when they are more than the best; true
    // when they are.
    static bool RecordCareerPassengers(PrefsStore& prefs, int passengers);

    // Milliseconds as the cards show them, to a tenth of a second: "41.6 s".
    static std::string Seconds(int milliseconds);
    // The level-complete card's line: "Time 41.6 s · Best 39.2 s", or "Time 38.0 s · New best!".
    static std::string FinishLine(const TimeResult& result);
    // The career's line at the run's end: "Passengers 4 · Best 6", "Passengers 7 · New best!", or
    // "Passengers 0" while no best is stored.
    static std::string CareerLine(int passengers, std::optional<int> bestBefore);

    // The word that names a mode in file names: "mission", "test", "career", "free".
    static const char* ModeWord(GameMode mode);

    // Raised once a mission's or a test's run has set a new best time, after the prefs hold it
    // and its ghost is kept: the mode and the level's number. It starts empty with each engine.
    static Event<GameMode, int> newBestTime;
};
