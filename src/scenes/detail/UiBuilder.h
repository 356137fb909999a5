#pragma once

#include <functional>
#include <string>

#include "platform/Color.h"
#include "platform/SceneNode.h"
#include "platform/Vec3.h"
#include "platform/ui/Button.h"

// Small helpers for scene builders that lay out UI on the 1280 x 720 canvas. `anchor` is the
// point of the parent the node hangs from (0..1 each way, 0,0 top left), `at` its centre's offset
// from there in reference pixels.
namespace ui {

struct Place {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 at{0, 0};
    Vec2 size{100, 100};
};

namespace palette {
inline constexpr Color kInk{1, 1, 1, 1};
inline constexpr Color kDarkInk{0.12f, 0.12f, 0.14f, 1};
inline constexpr Color kTaxiYellow{1, 0.8f, 0.1f, 1};
inline constexpr Color kPanel{0.1f, 0.12f, 0.18f, 0.92f};
inline constexpr Color kCard{0.1f, 0.12f, 0.18f, 1};  // a modal's card hides what lies under it
inline constexpr Color kShade{0, 0, 0, 0.55f};
inline constexpr Color kGood{0.3f, 0.8f, 0.35f, 1};
inline constexpr Color kBad{0.9f, 0.3f, 0.25f, 1};
inline constexpr Color kMapBackdrop{14 / 255.0f, 20 / 255.0f, 38 / 255.0f, 1};  // opaque: no world shows through
}  // namespace palette

// A node with a rect and nothing drawn.
SceneNode& Group(SceneNode& parent, const std::string& name, Place place);
// A coloured rectangle (that takes taps, so what lies under it is not clicked).
SceneNode& Panel(SceneNode& parent, const std::string& name, Place place, Color color);
// A screen-filling dim layer.
SceneNode& Shade(SceneNode& parent, const std::string& name, Color color = palette::kShade);
SceneNode& Label(SceneNode& parent, const std::string& name, const std::string& text, Place place, int fontSize = 30,
                 Color color = palette::kInk);
// A button named btn.<operation>: a coloured plate with a caption, calling onClick when tapped.
Button& MakeButton(SceneNode& parent, const std::string& name, const std::string& caption, Place place,
                   std::function<void()> onClick, Color color = palette::kTaxiYellow);

}  // namespace ui
