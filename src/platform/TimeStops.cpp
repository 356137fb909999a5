/*
 * Pairs each held stop with a handle that erases it by id, so stops can end in any order; the
 * TimeStops must outlive any handle still holding one.
 */
#include "platform/TimeStops.h"

#include <algorithm>
#include <utility>

TimeStops::Stop::Stop(Stop&& other) noexcept
    : owner_(std::exchange(other.owner_, nullptr)), id_(std::exchange(other.id_, 0)) {}

TimeStops::Stop& TimeStops::Stop::operator=(Stop&& other) noexcept {
    if (this != &other) {
        // Without this the stop held so far would stay in held_ with no handle left to end it.
        Release();
        owner_ = std::exchange(other.owner_, nullptr);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void TimeStops::Stop::Release() {
    // Emptying owner_ first makes a repeated Release do nothing.
    if (TimeStops* owner = std::exchange(owner_, nullptr)) owner->Release(id_);
    id_ = 0;
}

TimeStops::Stop TimeStops::Hold(std::string reason) {
    std::uint64_t id = nextId_++;
    held_.push_back({id, std::move(reason)});
    return Stop(*this, id);
}

std::vector<std::string> TimeStops::reasons() const {
    std::vector<std::string> names;
    names.reserve(held_.size());
    for (const Held& h : held_) names.push_back(h.reason);
    return names;
}

void TimeStops::Release(std::uint64_t id) {
    std::erase_if(held_, [id](const Held& h) { return h.id == id; });
}
