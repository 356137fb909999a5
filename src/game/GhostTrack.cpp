/*
 * Samples, writes and reads back the poses a ghost is drawn from. A pose carries no time of its
 * own: its index times kPeriodSeconds is its moment, so LevelRun has to add poses in order and at
 * an even pace. ToText writes them rounded, behind a header that announces their count. Parse
 * walks such text by line number and gives up at the first line that does not fit, so a caller
 * gets a complete track or none.
 */
#include "game/GhostTrack.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// Metres from the city's middle beyond which no pose of a real run lies.
constexpr float kFarthest = 100000;

// The signed turn from a to b, the shorter way, in degrees (-180, 180].
float TurnBetween(float a, float b) {
    // fmod leaves a value strictly between -360 and 360, so one correction is enough. From 350 to
    // 10 the difference is -340, which becomes 20; from 10 to 350 it is 340, which becomes -20.
    float turn = std::fmod(b - a, 360.0f);
    if (turn > 180) turn -= 360;
    if (turn <= -180) turn += 360;
    return turn;
}

// Splits a line into its words at single or repeated blanks.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // After trailing blanks start equals i, and no empty word is added. The words are views
        // into the caller's text and must not outlive it.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool ReadFloat(std::string_view word, float& value) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word has to be used up, so "12.5x" fails. from_chars also accepts "inf" and "nan",
    // which isfinite turns away.
    return ec == std::errc() && end == word.data() + word.size() && std::isfinite(value);
}

bool ReadInt(std::string_view word, long& value) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return ec == std::errc() && end == word.data() + word.size();
}

}  // namespace

bool GhostTrack::Add(Pose pose) {
    if (poses.size() >= kMaxPoses) return false;
    poses.push_back(pose);
    return true;
}

GhostTrack::Pose GhostTrack::At(double seconds) const {
    if (poses.empty()) return {};
    double place = seconds / kPeriodSeconds;
    if (!(place > 0)) return poses.front();  // also for a clock that is not a number
    // At 0.25 s place is 2.5: index 2 and f 0.5, halfway between the poses of 0.2 s and 0.3 s.
    auto index = static_cast<std::size_t>(place);
    // The last pose has no successor to blend towards. A track of a single pose returns it here
    // too.
    if (index + 1 >= poses.size()) return poses.back();
    const Pose& a = poses[index];
    const Pose& b = poses[index + 1];
    auto f = static_cast<float>(place - static_cast<double>(index));
    float yaw = a.yaw + TurnBetween(a.yaw, b.yaw) * f;
    // Halfway from 350 to 10 the sum is 360, which becomes 0. The addition comes first because it
    // can round a value just below 0 up to 360, which the next line then brings to 0.
    if (yaw < 0) yaw += 360;
    if (yaw >= 360) yaw -= 360;
    return {a.x + (b.x - a.x) * f, a.z + (b.z - a.z) * f, yaw};
}

std::string GhostTrack::ToText() const {
    std::string text = "pizzacab ghost " + std::to_string(kFormat) + "\ncar " + std::to_string(car) + "\nposes " +
                       std::to_string(poses.size()) + "\n";
    text.reserve(text.size() + poses.size() * 24);
    char line[64];
    // Centimetres and tenths of a degree: finer than a pixel at any zoom the game draws.
    for (const Pose& p : poses) {
        // A heading of 359.96 is written as 360.0; Parse folds it back to 0.
        std::snprintf(line, sizeof line, "%.2f %.2f %.1f\n", static_cast<double>(p.x), static_cast<double>(p.z),
                      static_cast<double>(p.yaw));
        text += line;
    }
    return text;
}

std::optional<GhostTrack> GhostTrack::Parse(std::string_view text, std::string& error) {
    GhostTrack track;
    int lineNumber = 0;
    long expected = -1;
    // lineNumber is captured by reference, so a message names the line reached when the read
    // fails.
    auto fail = [&](const std::string& why) -> std::optional<GhostTrack> {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        return std::nullopt;
    };
    // Checked before any splitting, so an oversized text costs no further work. The limit comes to
    // 12000 * 40 + 256 = 480256 bytes.
    if (text.size() > kMaxTextBytes) {
        error = "larger than " + std::to_string(kMaxTextBytes) + " bytes";
        return std::nullopt;
    }
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        // Without a final line break this is one past the size, which still ends the loop.
        at = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::vector<std::string_view> words = Words(line);
        if (lineNumber == 1) {
            long format = 0;
            if (words.size() != 3 || words[0] != "pizzacab" || words[1] != "ghost" || !ReadInt(words[2], format)) {
                return fail("not a ghost file (it must begin with \"pizzacab ghost " + std::to_string(kFormat) + "\")");
            }
            if (format != kFormat) return fail("format " + std::string(words[2]) + ", this game reads " + std::to_string(kFormat));
            continue;
        }
        if (lineNumber == 2) {
            long car = 0;
            if (words.size() != 2 || words[0] != "car" || !ReadInt(words[1], car) || car < 1 || car > kCarCount) {
                return fail("expected \"car N\" with N from 1 to " + std::to_string(kCarCount));
            }
            track.car = static_cast<int>(car);
            continue;
        }
        if (lineNumber == 3) {
            // Parse appends to poses without Add, so the cap rests on this range together with the
            // check against expected below.
            if (words.size() != 2 || words[0] != "poses" || !ReadInt(words[1], expected) || expected < 1 ||
                expected > static_cast<long>(kMaxPoses)) {
                return fail("expected \"poses N\" with N from 1 to " + std::to_string(kMaxPoses));
            }
            continue;
        }
        // Only a blank last line is let through; a blank line between poses fails as a pose
        // without its three numbers.
        if (words.empty() && at >= text.size()) break;  // the file's last line break
        if (static_cast<long>(track.poses.size()) >= expected) return fail("more poses than the " + std::to_string(expected) + " announced");
        Pose pose;
        if (words.size() != 3 || !ReadFloat(words[0], pose.x) || !ReadFloat(words[1], pose.z) || !ReadFloat(words[2], pose.yaw)) {
            return fail("a pose is three numbers: x, z and the heading");
        }
        if (std::abs(pose.x) > kFarthest || std::abs(pose.z) > kFarthest) return fail("a pose lies off the map");
        // Brings any finite heading into 0 to 360, with 360 left out: 725 becomes 5, and -90
        // becomes 270.
        pose.yaw = std::fmod(pose.yaw, 360.0f);
        if (pose.yaw < 0) pose.yaw += 360;
        if (pose.yaw >= 360) pose.yaw = 0;  // a hair below 0, rounded up by the addition
        track.poses.push_back(pose);
    }
    if (lineNumber < 3) {
        ++lineNumber;  // the first line missing
        return fail("the header ends early");
    }
    // Surplus poses were refused in the loop, so this catches a text that stops too soon.
    if (static_cast<long>(track.poses.size()) != expected) {
        return fail(std::to_string(track.poses.size()) + " poses where " + std::to_string(expected) + " were announced");
    }
    return track;
}
