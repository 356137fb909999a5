#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The poses of a run's taxi, one every kPeriodSeconds of the run's clock from its start, and the
// car it drove: what the ghost of a level's best run replays. Between two poses the ghost is
// where a straight line and the shorter turn between them put it.
//
// As text (the .ghost file), a header and one pose a line:
//
//     pizzacab ghost 1
//     car 3
//     poses 2
//     12.50 -40.25 90.0
//     12.50 -38.40 90.0
//
// x and z in metres, the heading in degrees about the up axis.
class GhostTrack {
public:
    struct Pose {
        float x = 0, z = 0;  // metres on the ground
        float yaw = 0;       // degrees about the up axis
    };

    static constexpr double kPeriodSeconds = 0.1;  // of game time between two poses
    // Twenty minutes of poses: longer runs keep their first twenty minutes, and the ghost then
    // waits where it was.
    static constexpr std::size_t kMaxPoses = 12000;
    static constexpr int kFormat = 1;
    // What a read accepts: 40 bytes a pose is twice what ToText writes.
    static constexpr std::size_t kMaxTextBytes = kMaxPoses * 40 + 256;
    static constexpr int kCarCount = 5;

    // Appends the next pose; false (and nothing kept) once the track is full.
    bool Add(Pose pose);
    // Where the run was `seconds` into it: before the start the first pose, after the end the last.
    Pose At(double seconds) const;
    bool empty() const { return poses.empty(); }

    std::string ToText() const;
    // The track a text holds; nothing for a text that is not one, and `error` then says where and
    // why ("line 5: a pose is three numbers: x, z and the heading").
    static std::optional<GhostTrack> Parse(std::string_view text, std::string& error);

    int car = 1;  // the car's number in the showroom, 1 to kCarCount
    std::vector<Pose> poses;
};
