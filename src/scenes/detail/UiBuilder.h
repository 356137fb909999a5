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

// One palette for the menus, the HUD and the cards: dark navy cards, taxi yellow for what
// matters, green to go on, red for a loss, a light grey for the quieter buttons.
namespace palette {
inline constexpr Color kInk{1, 1, 1, 1};
inline constexpr Color kDarkInk{0.12f, 0.12f, 0.14f, 1};
inline constexpr Color kTaxiYellow{1, 0.8f, 0.1f, 1};
inline constexpr Color kPanel{0.1f, 0.12f, 0.18f, 0.92f};
inline constexpr Color kCard{0.1f, 0.12f, 0.18f, 1};  // a modal's card hides what lies under it
inline constexpr Color kShade{0, 0, 0, 0.55f};
// Under the cards that end or stop play: a dialog that was showing stays under them, and this
// dark a shade leaves it as background instead of text beside the card.
inline constexpr Color kDeepShade{0, 0, 0, 0.85f};
inline constexpr Color kGood{0.3f, 0.8f, 0.35f, 1};
inline constexpr Color kBad{0.9f, 0.3f, 0.25f, 1};
inline constexpr Color kXp{0.55f, 0.8f, 1, 1};           // the XP star
inline constexpr Color kQuiet{0.85f, 0.87f, 0.9f, 1};    // a secondary button
inline constexpr Color kInset{0.16f, 0.19f, 0.27f, 1};   // a well on a card: earnings, a tile
inline constexpr Color kMapBackdrop{14 / 255.0f, 20 / 255.0f, 38 / 255.0f, 1};  // opaque: no world shows through
}  // namespace palette

// One type scale, in reference pixels of the 1280 x 720 canvas: a screen's or card's title, a
// heading inside it, body text and buttons, and small print.
namespace type {
inline constexpr int kTitle = 56, kHeading = 36, kBody = 28, kCaption = 22;
}  // namespace type

// Glyphs the game's font (DejaVu Sans Bold) carries, for the icons on buttons and marks.
namespace glyph {
inline constexpr const char* kPlay = "\u25b6", *kRestart = "\u21bb", *kHome = "\u2302", *kNext = "\u279c",
                             *kBack = "\u2190", *kGear = "\u2699", *kStar = "\u2605", *kKeyboard = "\u2328",
                             *kCoin = "\u25cf", *kCross = "\u2715", *kCheck = "\u2714";
}  // namespace glyph

// A node with a rect and nothing drawn.
SceneNode& Group(SceneNode& parent, const std::string& name, Place place);
// A coloured rectangle (that takes taps, so what lies under it is not clicked).
SceneNode& Panel(SceneNode& parent, const std::string& name, Place place, Color color);
// A screen-filling dim layer.
SceneNode& Shade(SceneNode& parent, const std::string& name, Color color = palette::kShade);
SceneNode& Label(SceneNode& parent, const std::string& name, const std::string& text, Place place, int fontSize = 30,
                 Color color = palette::kInk);
// Puts an icon (a glyph of the font) before the caption of a button made by MakeButton, in the
// caption's ink, the two centred together on the button. The icon is a new last child "icon", so
// the children the scripts count keep their places.
void AddIcon(Button& button, const char* glyph);
// The pause sign on a button: two upright bars (children "bar.0", "bar.1"); the caption keeps
// its text but is not drawn.
void AddPauseBars(Button& button);
// A coin: a gold disc with a dark "$" on it, centred at `at` of the parent, `size` across.
SceneNode& CoinMark(SceneNode& parent, const std::string& name, Vec2 anchor, Vec2 at, float size);
// Gives a label a coloured plate behind its text, as a title banner or an inset well.
void Plate(SceneNode& label, Color color);
// A card: an opaque panel with its title (child "title") on a bold banner across its top.
SceneNode& Card(SceneNode& parent, const std::string& name, const std::string& title, Place place,
                Color banner = palette::kTaxiYellow, int titleSize = type::kTitle);

// A button named btn.<operation>: a coloured plate with a caption, calling onClick when tapped.
Button& MakeButton(SceneNode& parent, const std::string& name, const std::string& caption, Place place,
                   std::function<void()> onClick, Color color = palette::kTaxiYellow);

}  // namespace ui
