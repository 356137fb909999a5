#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/Vec3.h"

class WaypointMover;

namespace detail {

// Movers by where they stand, in square cells of the ground, so that a mover looking for the
// cars near it reads the few cells round it instead of every mover in town. A position outside
// the area the grid was laid over counts in the nearest border cell: cells are found by a
// monotonic map of x and z, so a query still meets every mover within its reach.
class MoverGrid {
public:
    static constexpr float kCell = 20;  // metres a side

    // Lays the grid over the rectangle between two corners (x and z, metres), once: later calls
    // keep the first. A mover inserted before that lays a grid of one cell.
    void Cover(Vec3 min, Vec3 max);
    bool covered() const { return !cells_.empty(); }
    // A mover is held in one cell, which Insert returns and Move updates: the mover keeps it, so
    // that a step finds only the cell it moved to.
    std::size_t Insert(WaypointMover* mover, Vec3 at);
    void Remove(WaypointMover* mover, std::size_t cell);
    void Move(WaypointMover* mover, std::size_t& cell, Vec3 to);
    // Calls f for each mover in the cells that the square of `reach` metres round `at` touches:
    // every mover within that square and some beyond it, each once, in no particular order.
    template <class F>
    void ForEachNear(Vec3 at, float reach, F&& f) const {
        ForEachWithin(Vec3{at.x - reach, 0, at.z - reach}, Vec3{at.x + reach, 0, at.z + reach}, f);
    }
    // The same for the cells that the rectangle between two corners (x and z) touches.
    template <class F>
    void ForEachWithin(Vec3 low, Vec3 high, F&& f) const {
        if (cells_.empty()) return;
        std::size_t c0 = Column(low.x), c1 = Column(high.x);
        std::size_t r0 = Row(low.z), r1 = Row(high.z);
        for (std::size_t r = r0; r <= r1; ++r) {
            for (std::size_t c = c0; c <= c1; ++c) {
                for (WaypointMover* mover : cells_[r * columns_ + c]) f(mover);
            }
        }
    }

private:
    // Multiplied rather than divided (a car moves every step): any monotonic map will do, since
    // movers are put and looked for through the same one.
    static constexpr float kPerMetre = 1 / kCell;
    std::size_t Column(float x) const { return Index((x - origin_.x) * kPerMetre, columns_); }
    std::size_t Row(float z) const { return Index((z - origin_.z) * kPerMetre, rows_); }
    // The floor of `cells`, clamped to the grid. For a whole number n, floor(c) >= n exactly when
    // c >= n, and a cast truncates a positive c to its floor: no call to floor, which this target
    // has no instruction for and which was most of a query.
    static std::size_t Index(float cells, std::size_t count) {
        if (!(cells >= 1)) return 0;  // NaN too
        if (cells >= static_cast<float>(count - 1)) return count - 1;
        return static_cast<std::size_t>(cells);
    }
    std::size_t CellOf(Vec3 p) const { return Row(p.z) * columns_ + Column(p.x); }

    Vec3 origin_;
    std::size_t columns_ = 0, rows_ = 0;
    std::vector<std::vector<WaypointMover*>> cells_;
};

}  // namespace detail
