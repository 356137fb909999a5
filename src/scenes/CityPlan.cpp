#include "scenes/CityPlan.h"

#include "platform/TextFile.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace {

struct LineError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    try {
        for (Word& w : SplitWords(line)) words.push_back(std::move(w.text));
    } catch (const std::invalid_argument& e) {
        throw LineError(e.what());
    }
    return words;
}

float Number(const std::string& w, const char* what) {
    float v = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(v)) {
        throw LineError(std::string(what) + " must be a number, got '" + w + "'");
    }
    return v;
}

int Whole(const std::string& w, const char* what) {
    int v = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || end != w.data() + w.size()) {
        throw LineError(std::string(what) + " must be a whole number, got '" + w + "'");
    }
    return v;
}

void Want(const std::vector<std::string>& w, std::size_t values) {
    if (w.size() != values + 1) {
        throw LineError("'" + w[0] + "' wants " + std::to_string(values) + " values, got " + std::to_string(w.size() - 1));
    }
}

CityPlan::Side SideOf(const std::string& w, bool centreAllowed) {
    if (w == "north") return CityPlan::Side::North;
    if (w == "east") return CityPlan::Side::East;
    if (w == "south") return CityPlan::Side::South;
    if (w == "west") return CityPlan::Side::West;
    if (w == "centre" && centreAllowed) return CityPlan::Side::Centre;
    throw LineError("a side is north, east, south or west" + std::string(centreAllowed ? " (or centre)" : "") +
                    ", got '" + w + "'");
}

class Reader {
public:
    explicit Reader(CityPlan& plan) : plan_(plan) {}

    void Block(int column, int row) const {
        if (plan_.columns == 0) throw LineError("'grid' must come first");
        if (column < 0 || column >= plan_.columns || row < 0 || row >= plan_.rows) {
            throw LineError("block " + std::to_string(column) + " " + std::to_string(row) + " is outside the " +
                            std::to_string(plan_.columns) + " x " + std::to_string(plan_.rows) + " grid");
        }
    }
    CityPlan::Spot Spot(const std::vector<std::string>& w, std::size_t at, bool centreAllowed, std::string name) const {
        CityPlan::Spot s{Whole(w[at], "a column"), Whole(w[at + 1], "a row"), SideOf(w[at + 2], centreAllowed),
                         Number(w[at + 3], "the place along the side"), std::move(name)};
        Block(s.column, s.row);
        if (s.along < 0 || s.along > 1) throw LineError("the place along the side must be from 0 to 1");
        return s;
    }

    void Statement(const std::vector<std::string>& w) {
        const std::string& key = w[0];
        if (key == "grid") {
            Want(w, 2);
            plan_.columns = Whole(w[1], "the columns");
            plan_.rows = Whole(w[2], "the rows");
            if (plan_.columns < 1 || plan_.columns > 20 || plan_.rows < 1 || plan_.rows > 20) {
                throw LineError("the grid must be 1 to 20 blocks each way");
            }
        } else if (key == "block" || key == "road") {
            Want(w, 1);
            float v = Number(w[1], key == "block" ? "the block size" : "the road width");
            if (v <= 0) throw LineError("'" + key + "' must be positive");
            (key == "block" ? plan_.block : plan_.road) = v;
        } else if (key == "landmark") {
            Want(w, 3);
            CityPlan::Landmark l{Whole(w[1], "a column"), Whole(w[2], "a row"), w[3]};
            Block(l.column, l.row);
            plan_.landmarks.push_back(l);
        } else if (key == "place") {
            Want(w, 5);
            plan_.places.push_back(Spot(w, 2, false, w[1]));
        } else if (key == "customer" || key == "taxi") {
            Want(w, 4);
            (key == "customer" ? plan_.customers : plan_.taxis).push_back(Spot(w, 1, false, ""));
        } else if (key == "site") {
            Want(w, 5);
            plan_.sites.push_back(Spot(w, 2, true, w[1]));
        } else if (key == "route") {
            Want(w, 6);
            CityPlan::Route r{Whole(w[1], "a column"), Whole(w[2], "a row"), Whole(w[3], "a column"),
                              Whole(w[4], "a row"), false, Whole(w[6], "the number of cars")};
            Block(r.column0, r.row0);
            Block(r.column1, r.row1);
            if (r.column1 < r.column0 || r.row1 < r.row0) throw LineError("a route's second corner is east and south of its first");
            if (w[5] != "inner" && w[5] != "outer") throw LineError("a lane is inner or outer, got '" + w[5] + "'");
            r.innerLane = w[5] == "inner";
            if (r.cars < 0 || r.cars > 20) throw LineError("a route has 0 to 20 cars");
            plan_.routes.push_back(r);
        } else {
            throw LineError("unknown statement '" + key + "'");
        }
    }

private:
    CityPlan& plan_;
};

}  // namespace

Vec3 CityPlan::BlockCentre(int column, int row) const {
    return {(StreetX(column) + StreetX(column + 1)) / 2, 0, (StreetZ(row) + StreetZ(row + 1)) / 2};
}

namespace {

// Unit vectors: outward from a block side, and along it (west to east, north to south).
void SideAxes(CityPlan::Side side, Vec3& out, Vec3& along) {
    switch (side) {
        case CityPlan::Side::North: out = {0, 0, 1}; along = {1, 0, 0}; break;
        case CityPlan::Side::South: out = {0, 0, -1}; along = {1, 0, 0}; break;
        case CityPlan::Side::East: out = {1, 0, 0}; along = {0, 0, -1}; break;
        case CityPlan::Side::West: out = {-1, 0, 0}; along = {0, 0, -1}; break;
        case CityPlan::Side::Centre: out = {0, 0, 0}; along = {1, 0, 0}; break;
    }
}

float HeadingOf(Vec3 dir) { return std::atan2(dir.x, dir.z) * 57.2957795f; }

}  // namespace

CityPlan::Pose CityPlan::Kerb(const Spot& s) const {
    Vec3 centre = BlockCentre(s.column, s.row);
    Vec3 out, along;
    SideAxes(s.side, out, along);
    if (s.side == Side::Centre) return {centre, Quat::Euler({0, 0, 0})};
    float half = (block - road) / 2;           // from the block's centre to its kerb
    float usable = block - road - 16;          // keep clear of the corners
    Vec3 p = centre + out * (half - 1.5f) + along * ((s.along - 0.5f) * usable);
    return {p, Quat::Euler({0, HeadingOf(out), 0})};
}

CityPlan::Pose CityPlan::Lane(const Spot& s) const {
    Vec3 centre = BlockCentre(s.column, s.row);
    Vec3 out, along;
    SideAxes(s.side, out, along);
    if (s.side == Side::Centre) return {centre, Quat::Euler({0, 0, 0})};
    float toStreet = block / 2 - OuterLane();
    float usable = block - road - 16;
    Vec3 p = centre + out * toStreet + along * ((s.along - 0.5f) * usable);
    // With the block on its right, the car heads a quarter turn clockwise from "out".
    Vec3 heading{out.z, 0, -out.x};
    return {p, Quat::Euler({0, HeadingOf(heading), 0})};
}

CityPlan ParseCity(const std::string& file, std::string_view text) {
    CityPlan plan;
    Reader reader(plan);
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    bool inMap = false;
    try {
        while (std::getline(lines, line)) {
            ++number;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::vector<std::string> w = Words(line);
            if (w.empty()) continue;
            if (inMap) {
                if (w[0] == "end") {
                    if (static_cast<int>(plan.map.size()) != plan.rows) {
                        throw LineError("the map has " + std::to_string(plan.map.size()) + " rows, the grid " +
                                        std::to_string(plan.rows));
                    }
                    inMap = false;
                    continue;
                }
                if (w.size() != 1 || static_cast<int>(w[0].size()) != plan.columns) {
                    throw LineError("a map row has " + std::to_string(plan.columns) + " letters");
                }
                if (w[0].find_first_not_of("BPLO") != std::string::npos) {
                    throw LineError("map letters are B, P, L or O, got '" + w[0] + "'");
                }
                plan.map.push_back(w[0]);
                continue;
            }
            if (w[0] == "map") {
                if (plan.columns == 0) throw LineError("'grid' must come first");
                inMap = true;
                continue;
            }
            reader.Statement(w);
        }
        if (inMap) throw LineError("the map is not closed with 'end'");
        if (plan.map.empty()) throw LineError("the file has no map");
        for (const auto& l : plan.landmarks) {
            if (plan.BlockAt(l.column, l.row) != 'L') throw LineError("landmark '" + l.name + "' is not on an L block");
        }
        if (plan.customers.empty() || plan.taxis.empty()) throw LineError("a city needs a customer and a taxi spot");
    } catch (const LineError& e) {
        throw CityError(file + ":" + std::to_string(number) + ": " + e.what());
    }
    return plan;
}

CityPlan LoadCity(const std::string& file) {
    std::string text;
    try {
        text = ReadTextFile(file);
    } catch (const std::runtime_error& e) {
        throw CityError(e.what());
    }
    return ParseCity(file, text);
}
