#pragma once

#include <string>

#include "platform/ui/Text.h"
#include "scenes/detail/CheckedFind.h"
#include "scenes/detail/UiBuilder.h"

// Shared pieces of the main menu's layout.
namespace menu {

inline constexpr Vec2 kTopLeft{0, 0}, kTop{0.5f, 0}, kTopRight{1, 0}, kLeft{0, 0.5f}, kCentre{0.5f, 0.5f},
    kRight{1, 0.5f}, kBottom{0.5f, 1}, kBottomLeft{0, 1}, kBottomRight{1, 1};

// A full-screen panel, switched off, on an opaque dark backdrop: the showroom's car, which turns
// on its table behind the start screen, would otherwise show in the gaps between the panel's
// cards, and the start screen's buttons would read as something to press.
inline SceneNode& FullPanel(SceneNode& parent, const std::string& name, bool dim = true) {
    SceneNode& panel = dim ? ui::Shade(parent, name, Color{0.04f, 0.05f, 0.08f, 1})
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
