#pragma once

#include <string>

#include "platform/ui/Text.h"
#include "scenes/detail/CheckedFind.h"
#include "scenes/detail/UiBuilder.h"

// Shared pieces of the main menu's layout.
namespace menu {

inline constexpr Vec2 kTopLeft{0, 0}, kTop{0.5f, 0}, kTopRight{1, 0}, kLeft{0, 0.5f}, kCentre{0.5f, 0.5f},
    kRight{1, 0.5f}, kBottom{0.5f, 1}, kBottomLeft{0, 1}, kBottomRight{1, 1};

// A full-screen panel, switched off, with a dark layer so that the world and the start screen
// behind it read as a faint backdrop, not as something to press.
inline SceneNode& FullPanel(SceneNode& parent, const std::string& name, bool dim = true) {
    SceneNode& panel = dim ? ui::Shade(parent, name, Color{0.04f, 0.05f, 0.08f, 0.88f})
                           : ui::Group(parent, name, {kTopLeft, {640, 360}, {1280, 720}});
    panel.SetActive(false);
    return panel;
}

// A centred card with its title on a banner; buttons go on the card or on the panel it belongs to.
inline SceneNode& Card(SceneNode& parent, const std::string& name, const std::string& title, Vec2 size, Vec2 at = {0, 0},
                       int titleSize = ui::type::kHeading) {
    return ui::Card(parent, name, title, {kCentre, at, size}, ui::palette::kTaxiYellow, titleSize);
}

// A tall button's caption at a size that fits its width rather than its height.
inline void SetCaptionSize(Button& button, int size) { ComponentAt<Text>(button.node(), "caption", "Text").fontSize = size; }

}  // namespace menu
