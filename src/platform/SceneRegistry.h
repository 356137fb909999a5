#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Scene.h"

// The scenes the game can load, by name, in build order (the first is where the game starts).
class SceneRegistry {
public:
    void Register(std::string name, SceneBuilder builder);
    bool Has(std::string_view name) const { return BuildIndex(name).has_value(); }
    std::optional<int> BuildIndex(std::string_view name) const;
    const std::string& NameAt(int buildIndex) const { return entries_.at(buildIndex).name; }
    const SceneBuilder& BuilderAt(int buildIndex) const { return entries_.at(buildIndex).builder; }
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    std::vector<Entry> entries_;
};
