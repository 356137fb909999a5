#include "platform/detail/MoverGrid.h"

#include <algorithm>

namespace detail {

void MoverGrid::Cover(Vec3 min, Vec3 max) {
    if (!cells_.empty()) return;  // laid once, before the first mover comes
    origin_ = min;
    // At most 512 cells a side (10 km): a wider area shares its border cells, slower but whole.
    auto count = [](float span) {
        float cells = std::ceil(span / kCell);
        return cells >= 1 ? static_cast<std::size_t>(std::min(cells, 512.0f)) : std::size_t{1};
    };
    columns_ = count(max.x - min.x);
    rows_ = count(max.z - min.z);
    cells_.assign(columns_ * rows_, {});
}

std::size_t MoverGrid::Insert(WaypointMover* mover, Vec3 at) {
    if (cells_.empty()) Cover(at, at);
    std::size_t cell = CellOf(at);
    cells_[cell].push_back(mover);
    return cell;
}

void MoverGrid::Remove(WaypointMover* mover, std::size_t cell) {
    if (cell >= cells_.size()) return;
    auto& movers = cells_[cell];
    auto it = std::find(movers.begin(), movers.end(), mover);
    if (it == movers.end()) return;
    *it = movers.back();
    movers.pop_back();
}

void MoverGrid::Move(WaypointMover* mover, std::size_t& cell, Vec3 to) {
    if (cells_.empty()) return;
    std::size_t now = CellOf(to);
    if (now == cell) return;
    Remove(mover, cell);
    cells_[now].push_back(mover);
    cell = now;
}

}  // namespace detail
