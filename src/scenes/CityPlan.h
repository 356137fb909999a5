#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Quat.h"
#include "platform/Vec3.h"

// The city file, read: the grid, what stands on each block, and the named poses and routes.
// Geometry helpers turn block sides into world poses (x east, z north, centred on the origin).
struct CityPlan {
    enum class Side { North, East, South, West, Centre };
    struct Spot {
        int column, row;
        Side side;
        float along;  // 0..1
        std::string name;
    };
    struct Route {
        int column0, row0, column1, row1;
        bool innerLane;
        int cars;
        // Counter-clockwise round its blocks, turning left at the corners, in the lanes on the
        // far side of each street from them; else clockwise, turning right, in the near lanes.
        bool turnsLeft = false;
    };
    struct Landmark {
        int column, row;
        std::string name;
    };
    struct Pose {
        Vec3 position;
        Quat rotation;
    };

    int columns = 0, rows = 0;
    float block = 96, road = 24;
    std::vector<std::string> map;  // rows of block letters, north first
    std::vector<Landmark> landmarks;
    std::vector<Spot> places, customers, taxis, sites;
    std::vector<Route> routes;

    char BlockAt(int column, int row) const { return map[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]; }
    // Street centre lines: x of vertical street i (0..columns), z of horizontal street j (0..rows).
    float StreetX(int i) const { return (static_cast<float>(i) - columns / 2.0f) * block; }
    float StreetZ(int j) const { return (rows / 2.0f - static_cast<float>(j)) * block; }
    Vec3 BlockCentre(int column, int row) const;
    // Standing on the kerb of a block side, facing the street.
    Pose Kerb(const Spot& s) const;
    // In the lane next to a block side, heading with the traffic (the block on the right).
    Pose Lane(const Spot& s) const;
    // Lane centres from the street centre line, metres.
    float OuterLane() const { return road / 2 - road * 0.28f; }
    float InnerLane() const { return road * 0.09f; }
};

// A city file that cannot be understood; the message names the file and the line.
struct CityError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

CityPlan ParseCity(const std::string& file, std::string_view text);
CityPlan LoadCity(const std::string& file);
