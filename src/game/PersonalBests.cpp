/*
 * Decides whether a run beats the stored best, stores it if so, and words the outcome for the
 * cards. LevelRun hands a finished time to RecordTime, and its newBest flag decides whether the
 * ghost is kept and newBestTime is raised. Career counts take a separate path, recorded at each
 * delivery, so the stored best can rise while the run is still going.
 */
#include "game/PersonalBests.h"

#include <cstdio>

#include "game/PrefKeys.h"
#include "platform/PrefsStore.h"
#include "platform/ProcessWide.h"

Event<GameMode, int> PersonalBests::newBestTime;

namespace {

void ClearHandlers() { PersonalBests::newBestTime = {}; }
// newBestTime is static and would otherwise carry handlers over from one engine to the next.
ProcessWide::Registration resetHandlers(&ClearHandlers);

// A stored 0 or negative value counts as no best, so it cannot block a real one.
std::optional<int> Positive(const PrefsStore& prefs, const std::string& key) {
    if (!prefs.HasKey(key)) return std::nullopt;
    int value = prefs.GetInt(key, 0);
    if (value <= 0) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::string> PersonalBests::TimeKey(GameMode mode, int level) {
    switch (mode) {
        case GameMode::MissionMode: return PrefKeys::BestTimeMission(level);
        case GameMode::DrivingMode: return PrefKeys::BestTimeDrivingTest(level);
        default: return std::nullopt;
    }
}

std::optional<int> PersonalBests::BestTime(const PrefsStore& prefs, GameMode mode, int level) {
    std::optional<std::string> key = TimeKey(mode, level);
    return key ? Positive(prefs, *key) : std::nullopt;
}

std::optional<int> PersonalBests::BestCareerPassengers(const PrefsStore& prefs) {
    return Positive(prefs, PrefKeys::BestCareerPassengers);
}

PersonalBests::TimeResult PersonalBests::RecordTime(PrefsStore& prefs, GameMode mode, int level, int milliseconds) {
    // The old best is read before anything is stored, so previousBest still holds it after a new
    // best. With 39200 stored, 41600 changes nothing, while 38000 is stored and reported beside
    // 39200.
    TimeResult result{.milliseconds = milliseconds, .previousBest = BestTime(prefs, mode, level)};
    std::optional<std::string> key = TimeKey(mode, level);
    // A run of no time at all is no run: nothing to compare, nothing to keep.
    if (!key || milliseconds <= 0) return result;
    if (result.previousBest && milliseconds >= *result.previousBest) return result;
    prefs.SetInt(*key, milliseconds);
    result.newBest = true;
    return result;
}

bool PersonalBests::RecordCareerPassengers(PrefsStore& prefs, int passengers) {
    // With a best of 6, the first six deliveries of a run store nothing and the seventh stores 7.
    if (passengers <= BestCareerPassengers(prefs).value_or(0)) return false;
    prefs.SetInt(PrefKeys::BestCareerPassengers, passengers);
    return true;
}

// 41649 gives 416 tenths, "41.6 s"; 41650 gives 417, "41.7 s".
std::string PersonalBests::Seconds(int milliseconds) {
    // Rounded to the nearest tenth, in whole tenths so that no float rounding shows.
    long tenths = (static_cast<long>(milliseconds) + 50) / 100;
    char text[32];
    std::snprintf(text, sizeof text, "%ld.%ld s", tenths / 10, tenths % 10);
    return text;
}

std::string PersonalBests::FinishLine(const TimeResult& result) {
    std::string line = "Time " + Seconds(result.milliseconds) + " \u00b7 ";
    if (result.newBest) return line + "New best!";
    // previousBest is missing here only for a run of no time with no best stored; its own time
    // then stands in.
    return line + "Best " + Seconds(result.previousBest.value_or(result.milliseconds));
}

// bestBefore must be the best from before the run, as LevelRun reads it in Awake: the stored one
// has already caught up with a record run, and 7 against 7 would not show as new.
std::string PersonalBests::CareerLine(int passengers, std::optional<int> bestBefore) {
    std::string line = "Passengers " + std::to_string(passengers);
    if (passengers > bestBefore.value_or(0)) return line + " \u00b7 New best!";
    if (bestBefore) return line + " \u00b7 Best " + std::to_string(*bestBefore);
    return line;
}

// These words are part of the ghost files' names, so changing one cuts a level off from the ghost
// it already has.
const char* PersonalBests::ModeWord(GameMode mode) {
    switch (mode) {
        case GameMode::MissionMode: return "mission";
        case GameMode::DrivingMode: return "test";
        case GameMode::CareerMode: return "career";
        case GameMode::FreeMode: return "free";
    }
    return "free";
}
