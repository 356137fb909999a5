/*
 * Scenes live in registration order, a name's build index is its position in that list, and
 * registering a name twice throws before anything is added.
 */
#include "platform/SceneRegistry.h"

#include <stdexcept>

void SceneRegistry::Register(std::string name, SceneBuilder builder) {
    if (Has(name)) throw std::logic_error("scene '" + name + "' is registered twice");
    entries_.push_back({std::move(name), std::move(builder)});
}

std::optional<int> SceneRegistry::BuildIndex(std::string_view name) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].name == name) return static_cast<int>(i);
    }
    return std::nullopt;
}
