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

void MoverGrid::Insert(WaypointMover* mover, Vec3 at) {
    if (cells_.empty()) Cover(at, at);
    cells_[CellOf(at)].push_back(mover);
}

void MoverGrid::Remove(WaypointMover* mover, Vec3 at) {
    if (cells_.empty()) return;
    auto& cell = cells_[CellOf(at)];
    auto it = std::find(cell.begin(), cell.end(), mover);
    if (it == cell.end()) return;
    *it = cell.back();
    cell.pop_back();
}

void MoverGrid::Move(WaypointMover* mover, Vec3 from, Vec3 to) {
    if (cells_.empty() || CellOf(from) == CellOf(to)) return;
    Remove(mover, from);
    cells_[CellOf(to)].push_back(mover);
}

}  // namespace detail
