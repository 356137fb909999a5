// The city loader: a city file parses, or is refused with a CityError that reads
// "FILE:LINE: what". A parsed city is whole: its map has the grid's rows and columns, every block
// it names lies in the grid, every landmark stands on an L block, and every pose is finite.

#include <cmath>

#include "FuzzSupport.h"
#include "scenes/CityPlan.h"

namespace {

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Blocks count from 0, so a grid of 20 columns takes columns 0 to 19.
void RequireInGrid(const CityPlan& plan, int column, int row, const std::string& what) {
    Require(column >= 0 && column < plan.columns && row >= 0 && row < plan.rows,
            what + " at block " + std::to_string(column) + " " + std::to_string(row) + " lies in the " +
                std::to_string(plan.columns) + " x " + std::to_string(plan.rows) + " grid");
}

void RequireSpots(const CityPlan& plan, const std::vector<CityPlan::Spot>& spots, const std::string& what) {
    for (const CityPlan::Spot& s : spots) {
        RequireInGrid(plan, s.column, s.row, what);
        // Both ends of the side are allowed. A NaN fails here too, since it compares false with
        // everything.
        Require(s.along >= 0 && s.along <= 1, what + " lies along its side");
        Require(Finite(plan.Kerb(s).position) && Finite(plan.Lane(s).position), what + " has a finite pose");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = "city.txt";
    const std::string_view text = TextOf(data, size);
    CityPlan plan;
    try {
        // Only a CityError counts as a refusal. Any other exception leaves this function uncaught
        // and ends the run as a crash.
        plan = ParseCity(file, text);
    } catch (const CityError& e) {
        Require(NamesFileAndLine(e.what(), file, LineCount(text)),
                std::string("a refusal names the file and a line: ") + e.what());
        return 0;
    }
    Require(plan.columns >= 1 && plan.columns <= 20 && plan.rows >= 1 && plan.rows <= 20,
            "the grid is 1 to 20 blocks each way");
    Require(static_cast<int>(plan.map.size()) == plan.rows, "the map has the grid's rows");
    for (const std::string& row : plan.map) {
        Require(static_cast<int>(row.size()) == plan.columns, "a map row has the grid's columns");
        // The search gives npos when it meets no other letter, so a single stray character breaks
        // the property.
        Require(row.find_first_not_of("BPLO") == std::string::npos, "map letters are B, P, L or O");
    }
    // The finite check is there for infinity, which would pass the test for more than 0.
    Require(std::isfinite(plan.block) && plan.block > 0 && std::isfinite(plan.road) && plan.road > 0,
            "blocks and roads have a size");
    for (const CityPlan::Landmark& l : plan.landmarks) {
        // Checked before BlockAt, so the lookup is only made for a block inside the grid.
        RequireInGrid(plan, l.column, l.row, "landmark '" + l.name + "'");
        Require(plan.BlockAt(l.column, l.row) == 'L', "landmark '" + l.name + "' stands on an L block");
    }
    // Only these two lists must hold something. Places, sites, landmarks and routes may be empty,
    // and their loops then check nothing.
    Require(!plan.customers.empty() && !plan.taxis.empty(), "a city has a customer and a taxi spot");
    RequireSpots(plan, plan.places, "a place");
    RequireSpots(plan, plan.customers, "a customer spot");
    RequireSpots(plan, plan.taxis, "a taxi spot");
    RequireSpots(plan, plan.sites, "a site");
    for (const CityPlan::Route& r : plan.routes) {
        RequireInGrid(plan, r.column0, r.row0, "a route's first corner");
        RequireInGrid(plan, r.column1, r.row1, "a route's second corner");
        // Equal corners pass, so a route may keep to a single column or row of blocks.
        Require(r.column0 <= r.column1 && r.row0 <= r.row1, "a route's second corner is east and south of its first");
        Require(r.cars >= 0 && r.cars <= 20, "a route has 0 to 20 cars");
    }
    return 0;
}
