/*
 * Files recorded levels on disk and thins out the old ones. BeginLevel names the level in play,
 * then either Keep writes its bytes or Drop discards it, and both leave no level in play. KeepBest
 * may come before or after that end: before, it only sets a flag that Keep acts on; after, it
 * copies the file Keep last wrote. An empty whyNot_, settled once in the constructor, is what lets
 * Keep touch the disk.
 */
#include "platform/ReplayArchive.h"

#include <algorithm>
#include <cstdio>
#include <regex>
#include <system_error>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ReplayFile.h"
#include "platform/detail/AtomicFile.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kBestPrefix = "best-";

// Fields run from year to second and are zero-padded, so comparing two stamps as text compares
// their local times; Prune's sort depends on this.
std::string Stamp(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[80];
    std::snprintf(text, sizeof text, "-%04d-%02d-%02d-%02d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

bool EndsWith(std::string_view s, std::string_view end) { return s.size() >= end.size() && s.substr(s.size() - end.size()) == end; }

// A latest run's file, as LatestName makes it, with "-2", "-3", ... when a second run of the level
// ended within the same second. Its order among the others is its stamp's, then that number's;
// any other file (a best run, the player's own) is never a latest run.
std::optional<std::pair<std::string, int>> LatestRunOrder(const std::string& name) {
    // Group 1 is the stamp and group 4 the number after it. A name such as best-free-1.pzreplay
    // cannot match, because a digit must follow the first word's dash, and this keeps best runs
    // out of Prune's reach.
    static const std::regex kLatest(R"(^[a-z]+-[0-9]+-([0-9]{4}(-[0-9]{2}){5})(-([0-9]{1,4}))?\.pzreplay$)");
    std::smatch m;
    if (!std::regex_match(name, m, kLatest)) return std::nullopt;
    // A name without a number counts as 1, since Keep starts numbering at 2. Comparing as integers
    // puts 10 after 2, and the four-digit limit keeps stoi in range.
    return std::pair{m[1].str(), m[4].matched ? std::stoi(m[4].str()) : 1};
}

bool IsReplayFile(std::string_view target) { return EndsWith(target, Replay::kExtension); }

}  // namespace

ReplayArchive::ReplayArchive(std::optional<fs::path> dataDirectory, Log& log, detail::FolderAccess access) : log_(log) {
    if (!dataDirectory) {
        whyNot_ = "there is no data directory";
        return;
    }
    folder_ = *dataDirectory / kFolder;
    if (access != detail::FolderAccess::kOwned) {
        whyNot_ = "another game holds the data directory";
        return;
    }
    std::error_code ec;
    // Reached only by the directory's owner. The folder may not exist yet, as Keep creates it with
    // the first recording.
    if (fs::is_directory(folder_, ec)) detail::RemoveLeftoverTemporaries(folder_, IsReplayFile);
}

std::string ReplayArchive::LatestName(std::string_view mode, int level, std::time_t when) {
    return std::string(mode) + "-" + std::to_string(level) + Stamp(when) + Replay::kExtension;
}

std::string ReplayArchive::BestName(std::string_view mode, int level) {
    return std::string(kBestPrefix) + std::string(mode) + "-" + std::to_string(level) + Replay::kExtension;
}

void ReplayArchive::KeepAsBest(std::string_view mode, int level) { Engine::Current().replays().KeepBest(mode, level); }

void ReplayArchive::KeepBest(std::string_view mode, int level) {
    Level asked{std::string(mode), level};
    // The level in play is checked first, so on a replayed level the request means the current run
    // and not the earlier one still in lastKept_.
    if (playing_ && *playing_ == asked) {
        bestAsked_ = true;
        return;
    }
    if (lastKept_ && *lastKept_ == asked) {
        // Read as a replay is, no larger than one may be: the file may have been replaced since.
        detail::SmallFileRead kept = detail::ReadSmallRegularFile(lastKeptFile_, Replay::kMaxBytes);
        if (kept.outcome != detail::SmallFileRead::Outcome::kRead || kept.text.empty()) {
            log_.Error("Replays: " + lastKeptFile_.string() + " cannot be read to keep it as the best run" +
                       (kept.problem.empty() ? std::string() : ": " + kept.problem));
            return;
        }
        // No writable() check is needed here: lastKept_ is set only after Keep has written a file.
        WriteFile(folder_ / BestName(mode, level), kept.text);
        return;
    }
    log_.Info("Replays: no recording of " + asked.mode + " " + std::to_string(level) + " to keep as its best run");
}

void ReplayArchive::BeginLevel(std::string mode, int level) {
    playing_ = Level{std::move(mode), level};
    bestAsked_ = false;
}

void ReplayArchive::Drop() {
    playing_.reset();
    bestAsked_ = false;
}

std::optional<fs::path> ReplayArchive::Keep(std::string_view bytes, std::time_t when) {
    if (!playing_) return std::nullopt;
    Level level = *playing_;
    bool best = bestAsked_;
    // Level and flag are copied out before this clears them, so each return below leaves no
    // request behind for the next level.
    Drop();
    if (!writable()) return std::nullopt;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
        log_.Error("Replays: " + folder_.string() + " cannot be made: " + ec.message() + "; the run is not kept");
        return std::nullopt;
    }
    fs::path file = folder_ / LatestName(level.mode, level.level, when);
    // If mission-3-2030-01-02-10-00-00.pzreplay exists, the next name tried ends in
    // -00-2.pzreplay, then -00-3.pzreplay. Without this, the second run would replace the first.
    for (int n = 2; fs::exists(file, ec); ++n) {
        std::string name = LatestName(level.mode, level.level, when);
        name.insert(name.size() - std::string_view(Replay::kExtension).size(), "-" + std::to_string(n));
        file = folder_ / name;
    }
    if (!WriteFile(file, bytes)) return std::nullopt;
    lastKept_ = level;
    lastKeptFile_ = file;
    // A failure here is logged by WriteFile but does not change the result, since the latest run
    // is already stored.
    if (best) WriteFile(folder_ / BestName(level.mode, level.level), bytes);
    Prune();
    return file;
}

bool ReplayArchive::WriteFile(const fs::path& path, std::string_view bytes) {
    std::string failed = detail::ReplaceFileAtomically(path, bytes, detail::StaleTemporary::kRemove);
    if (failed.empty()) return true;
    log_.Error("Replays: " + failed);
    return false;
}

// The limit covers all modes and levels together, not each level separately.
void ReplayArchive::Prune() {
    std::error_code ec;
    std::vector<std::pair<std::pair<std::string, int>, fs::path>> runs;
    for (const fs::directory_entry& e : fs::directory_iterator(folder_, ec)) {
        std::optional<std::pair<std::string, int>> order = LatestRunOrder(e.path().filename().string());
        if (order && e.is_regular_file(ec)) runs.emplace_back(*order, e.path());
    }
    if (runs.size() <= static_cast<std::size_t>(kKeptLatest)) return;
    std::sort(runs.begin(), runs.end());
    // Oldest come first after the sort. With 23 runs, indexes 0, 1 and 2 are removed, as 2 + 20 <
    // 23 but 3 + 20 is not.
    for (std::size_t i = 0; i + kKeptLatest < runs.size(); ++i) {
        // A false result without an error means the file was already gone, which is not worth a
        // log line.
        if (!fs::remove(runs[i].second, ec) && ec) log_.Error("Replays: " + runs[i].second.string() + " cannot be removed: " + ec.message());
    }
}
