#include "scenes/CityPlan.h"

#include "platform/TextFile.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace {

// What a city may hold. The bounds keep the scene load short (every route is walked in
// half-metre steps, every block and car becomes nodes and bodies) and the geometry sound: lanes
// wider than a car, and room between the kerbs for four buildings, a park's trees or a
// driving-test course.
constexpr int kMaxGrid = 20;               // blocks each way
constexpr float kMaxBlock = 400;           // metres between street centre lines
constexpr float kMinRoad = 16, kMaxRoad = 60;  // metres from kerb to kerb
constexpr float kMinKerbToKerb = 64;       // metres of a block between its kerbs
constexpr std::size_t kMaxSpots = 400;     // of each kind: places, customers, taxis, sites
constexpr std::size_t kMaxRoutes = 100;
constexpr int kMaxCarsOnRoute = 20;
constexpr int kMaxCars = 200;              // on all routes together
constexpr float kMaxRoutesLength = 100000; // metres of all routes together
constexpr std::size_t kMaxName = 60;       // characters; names are drawn on the map and the HUD
// The town shipped is 3 KB; one at every bound above (1,600 named spots, 100 routes, a 20 x 20
// map) is under 200 KB, so a megabyte leaves room for comments and nothing larger is a city.
constexpr std::size_t kMaxFileBytes = 1 << 20;

// A line that cannot be understood. `line` is the line to blame when it is not the one being
// read (checks at the end of the file blame the declaration they are about).
struct LineError : std::runtime_error {
    // Line numbers start at 1, so 0 is free to mean "the line being read"; ParseCity fills that
    // in.
    explicit LineError(const std::string& what, int line = 0) : std::runtime_error(what), line(line) {}
    int line;
};

// ParseCity catches only LineError, so a splitting error is converted here to get its file and
// line. A line without words gives an empty vector, which the caller must skip before it looks at
// the keyword.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    try {
        for (Word& w : SplitWords(line)) words.push_back(std::move(w.text));
    } catch (const std::invalid_argument& e) {
        throw LineError(e.what());
    }
    return words;
}

// The whole word has to be used up, so "12m" is refused. from_chars also accepts "inf" and "nan",
// hence the isfinite test: every ordered comparison with NaN is false, so it would slip through
// the range checks of the callers.
float Number(const std::string& w, const char* what) {
    float v = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(v)) {
        throw LineError(std::string(what) + " must be a number, got '" + w + "'");
    }
    return v;
}

// "3.5" stops at the point and is refused, and a value too large for int comes back as an error,
// not wrapped. Negative numbers pass; the range is for the caller to check.
int Whole(const std::string& w, const char* what) {
    int v = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || end != w.data() + w.size()) {
        throw LineError(std::string(what) + " must be a whole number, got '" + w + "'");
    }
    return v;
}

// Metres as the file would write them: 96, 12.5.
std::string Metres(float v) {
    // Without a precision, to_chars writes the shortest text that reads back as the same float:
    // 12.5, where std::to_string would give 12.500000.
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, v);
    return ec == std::errc() ? std::string(text, end) : std::to_string(v);
}

// Must run before w[1] and later words are read, since it is what makes those indexes valid. The
// keyword is not counted: "grid 4 3" is three words with two values.
void Want(const std::vector<std::string>& w, std::size_t values) {
    if (w.size() != values + 1) {
        throw LineError("'" + w[0] + "' wants " + std::to_string(values) + " values, got " + std::to_string(w.size() - 1));
    }
}

// Hands its argument back so that the check can sit inside an initialiser; the reference is good
// only as long as the argument.
const std::string& Name(const std::string& name) {
    if (name.empty()) throw LineError("a name must not be empty");
    if (name.size() > kMaxName) throw LineError("a name has at most " + std::to_string(kMaxName) + " characters");
    return name;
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

// Reads the statements outside the map, and checks at the end what only the whole file tells:
// the declarations against the map, and the sizes that depend on each other.
class Reader {
public:
    // Keeps a reference and fills the plan in place, so the plan must outlive the reader.
    explicit Reader(CityPlan& plan) : plan_(plan) {}

    // Needs at least one word in w. A failing statement may leave the plan half changed, as 'grid'
    // stores its sizes before checking them, but the exception ends the parse and the plan is
    // dropped.
    void Statement(const std::vector<std::string>& w, int line) {
        const std::string& key = w[0];
        if (key == "grid") {
            Want(w, 2);
            // A second grid would leave the map and every block checked so far with other sizes.
            if (gridLine_) throw LineError("'grid' is declared again (first on line " + std::to_string(gridLine_) + ")");
            plan_.columns = Whole(w[1], "the columns");
            plan_.rows = Whole(w[2], "the rows");
            if (plan_.columns < 1 || plan_.columns > kMaxGrid || plan_.rows < 1 || plan_.rows > kMaxGrid) {
                throw LineError("the grid must be 1 to " + std::to_string(kMaxGrid) + " blocks each way");
            }
            gridLine_ = line;
        } else if (key == "block") {
            Want(w, 1);
            float v = Number(w[1], "the block size");
            if (v <= 0) throw LineError("'block' must be positive");
            // The true lower bound comes from Finish: 64 m between the kerbs plus a road of at
            // least 16 m means a block of 80 m or more.
            if (v > kMaxBlock) throw LineError("'block' must be at most " + Metres(kMaxBlock) + " metres, got " + w[1]);
            plan_.block = v;
            sizeLine_ = line;
        } else if (key == "road") {
            Want(w, 1);
            float v = Number(w[1], "the road width");
            if (v <= 0) throw LineError("'road' must be positive");
            if (v < kMinRoad || v > kMaxRoad) {
                throw LineError("'road' must be from " + Metres(kMinRoad) + " to " + Metres(kMaxRoad) + " metres, got " + w[1]);
            }
            plan_.road = v;
            // 'block' and 'road' may be repeated, and the last one counts.
            sizeLine_ = line;
        } else if (key == "landmark") {
            Want(w, 3);
            CityPlan::Landmark l{Whole(w[1], "a column"), Whole(w[2], "a row"), Name(w[3])};
            // Only the position can be checked now, as the map may still follow; Finish checks
            // that the block is an L.
            Block(l.column, l.row);
            for (std::size_t i = 0; i < plan_.landmarks.size(); ++i) {
                const CityPlan::Landmark& other = plan_.landmarks[i];
                if (other.column == l.column && other.row == l.row) {
                    throw LineError("block " + std::to_string(l.column) + " " + std::to_string(l.row) + " already has landmark '" +
                                    other.name + "' (line " + std::to_string(landmarkLines_[i]) + ")");
                }
            }
            plan_.landmarks.push_back(l);
            landmarkLines_.push_back(line);
        } else if (key == "place") {
            Want(w, 5);
            // The number is the index of the column word: 2 here because the name comes first, 1
            // for customers and taxis, which have no name.
            Add(plan_.places, Spot(w, 2, false, Name(w[1])), key);
        } else if (key == "customer" || key == "taxi") {
            Want(w, 4);
            Add(key == "customer" ? plan_.customers : plan_.taxis, Spot(w, 1, false, ""), key);
        } else if (key == "site") {
            Want(w, 5);
            Add(plan_.sites, Spot(w, 2, true, Name(w[1])), key);
            // Comes after Add, which may throw, so that line i still belongs to site i.
            siteLines_.push_back(line);
        } else if (key == "route") {
            if (w.size() != 7 && w.size() != 8) {
                throw LineError("'route' wants 6 or 7 values, got " + std::to_string(w.size() - 1));
            }
            // The lane is a placeholder until w[5] has been checked below. An eighth word gives
            // the turn; without it the route turns right.
            CityPlan::Route r{Whole(w[1], "a column"), Whole(w[2], "a row"), Whole(w[3], "a column"),
                              Whole(w[4], "a row"), false, Whole(w[6], "the number of cars")};
            if (w.size() == 8) {
                if (w[7] != "left" && w[7] != "right") throw LineError("a route turns left or right, got '" + w[7] + "'");
                r.turnsLeft = w[7] == "left";
            }
            Block(r.column0, r.row0);
            Block(r.column1, r.row1);
            // Equal corners are allowed and give a route round a single block. Rows count from the
            // north, so a larger row lies further south.
            if (r.column1 < r.column0 || r.row1 < r.row0) throw LineError("a route's second corner is east and south of its first");
            if (w[5] != "inner" && w[5] != "outer") throw LineError("a lane is inner or outer, got '" + w[5] + "'");
            r.innerLane = w[5] == "inner";
            if (r.cars < 0 || r.cars > kMaxCarsOnRoute) {
                throw LineError("a route has 0 to " + std::to_string(kMaxCarsOnRoute) + " cars");
            }
            if (plan_.routes.size() == kMaxRoutes) throw LineError("a city has at most " + std::to_string(kMaxRoutes) + " routes");
            cars_ += r.cars;
            if (cars_ > kMaxCars) throw LineError("the routes carry more than " + std::to_string(kMaxCars) + " cars in all");
            plan_.routes.push_back(r);
            routeLines_.push_back(line);
        } else {
            throw LineError("unknown statement '" + key + "'");
        }
    }

    // After the last line, with the map read (its size is the grid's).
    void Finish() const {
        // BlockAt does not check its indexes. They hold because Block tested each landmark against
        // the grid, and ParseCity accepts only a map of exactly that size.
        for (std::size_t i = 0; i < plan_.landmarks.size(); ++i) {
            const CityPlan::Landmark& l = plan_.landmarks[i];
            if (plan_.BlockAt(l.column, l.row) != 'L') throw LineError("landmark '" + l.name + "' is not on an L block", landmarkLines_[i]);
        }
        // The block size and the road width may come in either order: blame the later one.
        if (plan_.block - plan_.road < kMinKerbToKerb) {
            throw LineError("blocks " + Metres(plan_.block) + " m apart on roads " + Metres(plan_.road) + " m wide leave " +
                                Metres(plan_.block - plan_.road) + " m between the kerbs, at least " + Metres(kMinKerbToKerb) +
                                " are needed",
                            sizeLine_);
        }
        float length = 0;
        for (std::size_t i = 0; i < plan_.routes.size(); ++i) {
            const CityPlan::Route& r = plan_.routes[i];
            // Twice the columns plus rows enclosed, times the block size, measured along street
            // centre lines. From block 0 0 to 2 1 that is 3 columns and 2 rows: 2 * 5 * 96 = 960
            // m. It waits until the end because 'block' may follow the routes; the route that
            // crosses the limit is blamed.
            length += 2 * static_cast<float>(r.column1 - r.column0 + 1 + r.row1 - r.row0 + 1) * plan_.block;
            if (length > kMaxRoutesLength) {
                throw LineError("the routes run more than " + Metres(kMaxRoutesLength / 1000) + " km in all", routeLines_[i]);
            }
        }
        // The drop-offs are numbered after the places they stand for (dropoff.1 is the first place).
        for (std::size_t i = 0; i < plan_.sites.size(); ++i) {
            const std::string& name = plan_.sites[i].name;
            if (!name.starts_with("dropoff.")) continue;
            int k = 0;
            // Skips the 8 characters of "dropoff."; the rest must be a number to its last
            // character, so "dropoff.2b" and a bare "dropoff." are refused.
            std::string_view number = std::string_view(name).substr(8);
            auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), k);
            if (ec != std::errc() || end != number.data() + number.size() || k < 1 ||
                static_cast<std::size_t>(k) > plan_.places.size()) {
                throw LineError("site '" + name + "' must name a place from dropoff.1 to dropoff." +
                                    std::to_string(plan_.places.size()),
                                siteLines_[i]);
            }
        }
        // No single declaration is at fault, so the error falls on the last line of the file.
        if (plan_.customers.empty() || plan_.taxis.empty()) throw LineError("a city needs a customer and a taxi spot");
    }

private:
    void Block(int column, int row) const {
        // An accepted grid has at least one column, so 0 means that none has been read.
        if (plan_.columns == 0) throw LineError("'grid' must come first");
        if (column < 0 || column >= plan_.columns || row < 0 || row >= plan_.rows) {
            throw LineError("block " + std::to_string(column) + " " + std::to_string(row) + " is outside the " +
                            std::to_string(plan_.columns) + " x " + std::to_string(plan_.rows) + " grid");
        }
    }
    // Reads four words from w[at] on: column, row, side, place along the side. The caller must
    // have checked the word count with Want.
    CityPlan::Spot Spot(const std::vector<std::string>& w, std::size_t at, bool centreAllowed, std::string name) const {
        CityPlan::Spot s{Whole(w[at], "a column"), Whole(w[at + 1], "a row"), SideOf(w[at + 2], centreAllowed),
                         Number(w[at + 3], "the place along the side"), std::move(name)};
        Block(s.column, s.row);
        if (s.along < 0 || s.along > 1) throw LineError("the place along the side must be from 0 to 1");
        return s;
    }
    static void Add(std::vector<CityPlan::Spot>& spots, CityPlan::Spot spot, const std::string& key) {
        if (spots.size() == kMaxSpots) throw LineError("a city has at most " + std::to_string(kMaxSpots) + " '" + key + "' statements");
        spots.push_back(std::move(spot));
    }

    CityPlan& plan_;
    int gridLine_ = 0;
    int sizeLine_ = 0;  // the later of 'block' and 'road'
    int cars_ = 0;
    // Entry i is the line that declared landmark, site or route i of the plan, so each must grow
    // together with its list.
    std::vector<int> landmarkLines_, siteLines_, routeLines_;
};

}  // namespace

// Midway between the streets on either side. With 4 columns of 96 m, column 0 lies between x =
// -192 and x = -96, so its centre is at -144.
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

// Degrees clockwise from north, as z points north and x east: north 0, east 90, south 180, west
// -90.
float HeadingOf(Vec3 dir) { return std::atan2(dir.x, dir.z) * 57.2957795f; }

}  // namespace

CityPlan::Pose CityPlan::Kerb(const Spot& s) const {
    Vec3 centre = BlockCentre(s.column, s.row);
    Vec3 out, along;
    SideAxes(s.side, out, along);
    // A centre spot has no side to face, so it gets no turn and its place along the side is
    // ignored.
    if (s.side == Side::Centre) return {centre, Quat::Euler({0, 0, 0})};
    float half = (block - road) / 2;           // from the block's centre to its kerb
    float usable = block - road - 16;          // keep clear of the corners
    // The spot stands 1.5 m in from the kerb. With the default sizes half is 36 and usable 56, so
    // it is 34.5 m from the centre and slides from -28 to +28 m, ending 8 m short of each corner.
    // Finish keeps usable at 48 m or more.
    Vec3 p = centre + out * (half - 1.5f) + along * ((s.along - 0.5f) * usable);
    return {p, Quat::Euler({0, HeadingOf(out), 0})};
}

CityPlan::Pose CityPlan::Lane(const Spot& s) const {
    Vec3 centre = BlockCentre(s.column, s.row);
    Vec3 out, along;
    SideAxes(s.side, out, along);
    if (s.side == Side::Centre) return {centre, Quat::Euler({0, 0, 0})};
    // From the block's centre to the middle of the lane nearest to it. By default the lane is 12 -
    // 6.72 = 5.28 m from the street's centre line, so this is 48 - 5.28 = 42.72 m, which is 6.72 m
    // beyond the kerb.
    float toStreet = block / 2 - OuterLane();
    float usable = block - road - 16;
    Vec3 p = centre + out * toStreet + along * ((s.along - 0.5f) * usable);
    // With the block on its right, the car heads a quarter turn clockwise from "out".
    Vec3 heading{out.z, 0, -out.x};
    // On a north side "out" is (0, 0, 1), which makes the heading (1, 0, 0): 90 degrees, driving
    // east with the block to the south.
    return {p, Quat::Euler({0, HeadingOf(heading), 0})};
}

// The file name serves only for messages; nothing is opened here. The plan is returned only when
// every check has passed.
CityPlan ParseCity(const std::string& file, std::string_view text) {
    CityPlan plan;
    Reader reader(plan);
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    // Also tells whether a map has been seen, since line numbers start at 1.
    int mapLine = 0;
    bool inMap = false;
    try {
        while (std::getline(lines, line)) {
            ++number;
            // getline removes only the '\n', so Windows line ends would leave a '\r' on the line.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::vector<std::string> w = Words(line);
            if (w.empty()) continue;
            if (inMap) {
                // Cannot be mistaken for a row, whose letters are B, P, L and O. Outside the map
                // 'end' is an unknown statement.
                if (w[0] == "end") {
                    if (static_cast<int>(plan.map.size()) != plan.rows) {
                        throw LineError("the map has " + std::to_string(plan.map.size()) + " rows, the grid " +
                                        std::to_string(plan.rows));
                    }
                    inMap = false;
                    continue;
                }
                // Tested before the row is stored, so the first row too many is the one blamed.
                if (static_cast<int>(plan.map.size()) == plan.rows) {
                    throw LineError("the map has more rows than the grid's " + std::to_string(plan.rows));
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
                // The rows are checked against the grid as they are read. As 'grid' cannot be
                // repeated, the map still fits it at the end.
                if (plan.columns == 0) throw LineError("'grid' must come first");
                if (mapLine) throw LineError("'map' is declared again (first on line " + std::to_string(mapLine) + ")");
                mapLine = number;
                inMap = true;
                continue;
            }
            reader.Statement(w, number);
        }
        if (inMap) throw LineError("the map is not closed with 'end'");
        // A closed map has at least one row, so an empty one means there was no 'map' statement.
        if (plan.map.empty()) throw LineError("the file has no map");
        reader.Finish();
    } catch (const LineError& e) {
        // A line carried by the error wins over the last line read; Finish uses this to point back
        // at an earlier declaration.
        throw CityError(file + ":" + std::to_string(e.line ? e.line : number) + ": " + e.what());
    }
    return plan;
}

CityPlan LoadCity(const std::string& file) {
    std::string text;
    try {
        text = ReadTextFile(file, kMaxFileBytes);
    } catch (const std::runtime_error& e) {
        throw CityError(e.what());
    }
    return ParseCity(file, text);
}
