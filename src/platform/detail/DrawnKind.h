#pragma once

#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "platform/Component.h"

namespace detail {

// What the drawing and UI lists make of a component: which list it joins, if any.
enum class DrawnKind : std::uint8_t { None, Shape, Camera, MapMarker, Canvas, Image, Text, Slider, Button, CityMap, Effects };

// Tells the kind by trying each listed class in turn (a derived class counts as its base).
DrawnKind ClassifyDrawn(const Component& c);

// The kind of each component class, worked out the first time the class is met: components are
// enabled by the thousand as a scene loads, and most of them are drawn by nothing.
class DrawnKindCache {
public:
    DrawnKind Of(const Component& c) {
        const std::type_info* type = &typeid(c);
        if (auto it = byType_.find(type); it != byType_.end()) return it->second;
        DrawnKind kind = ClassifyDrawn(c);
        byType_.emplace(type, kind);
        return kind;
    }

private:
    std::unordered_map<const std::type_info*, DrawnKind> byType_;
};

}  // namespace detail
