// The reading of a ghost file (replays/best-<mode>-<level>.ghost): a text is taken as a track or
// refused with the line that is wrong; a track taken holds a car of the showroom and poses on
// the map, as many as it announced and no more than a track keeps, and reads back the same once
// written again; asked for any moment of its clock, it answers a pose on the map.

#include <cmath>

#include "FuzzSupport.h"
#include "game/GhostTrack.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = TextOf(data, size);
    std::string error;
    std::optional<GhostTrack> track = GhostTrack::Parse(text, error);
    if (!track) {
        Require(error.starts_with("line ") || error.starts_with("larger than"), "a refusal says where: " + error);
        return 0;
    }
    Require(track->car >= 1 && track->car <= GhostTrack::kCarCount, "the car is one of the showroom's");
    Require(!track->poses.empty() && track->poses.size() <= GhostTrack::kMaxPoses, "a track holds 1 to kMaxPoses poses");
    for (double seconds : {-1.0, 0.0, 0.05, 0.1 * static_cast<double>(track->poses.size()) / 2, 1e9}) {
        GhostTrack::Pose pose = track->At(seconds);
        Require(std::isfinite(pose.x) && std::isfinite(pose.z) && pose.yaw >= 0 && pose.yaw < 360, "a pose on the map");
    }
    std::string again;
    std::optional<GhostTrack> reread = GhostTrack::Parse(track->ToText(), again);
    Require(reread && reread->poses.size() == track->poses.size() && reread->car == track->car, "a track reads back: " + again);
    return 0;
}
