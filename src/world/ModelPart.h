#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/SceneNode.h"

// The game's rules reach into its models by child number: the taxi's doors, a figure's pizza box,
// a zone's parking pose. Each model names those children with an enum class whose values are the
// numbers, ending in Count (how many children stand at fixed numbers; more may follow). These
// helpers reach a part by its name, and let a builder add a part while checking that it lands at
// its number, so that a builder and the enum cannot silently disagree.
template <typename Part>
concept ModelPart = std::is_enum_v<Part> && requires { Part::Count; };

template <ModelPart Part>
constexpr std::size_t PartIndex(Part part) {
    return static_cast<std::size_t>(part);
}

template <ModelPart Part>
constexpr std::size_t PartCount() {
    return PartIndex(Part::Count);
}

// The part of `model`, which must have it (a missing one throws, as child() does).
template <ModelPart Part>
SceneNode& PartOf(const SceneNode& model, Part part) {
    return model.child(PartIndex(part));
}

// The part of `model`, or null when the model has no child at the part's number.
template <ModelPart Part>
SceneNode* FindPart(const SceneNode& model, Part part) {
    return PartIndex(part) < model.childCount() ? &model.child(PartIndex(part)) : nullptr;
}

// Adds `part` to `model` as its next child. A builder that adds parts out of their order (or
// after children of its own) would move the parts the game switches, so it throws instead.
template <ModelPart Part>
SceneNode& AddPart(SceneNode& model, Part part, std::string name) {
    if (model.childCount() != PartIndex(part)) {
        throw std::logic_error("'" + name + "' belongs at child " + std::to_string(PartIndex(part)) + " of '" + model.name() +
                               "', not at child " + std::to_string(model.childCount()));
    }
    return model.AddChild(std::move(name));
}
