/*
 * Lays out the rebinding card from KeyBindings' list of actions: one row per action, one button
 * per slot. The ControlsRebinder on the screen node ties it together, since the builder fills its
 * list of places and its status label, and the buttons call back into it. Those callbacks hold
 * references to the screen and the rebinder, so both must live as long as the buttons do.
 */
#include "scenes/detail/ControlsCard.h"

#include <string>

#include "menus/ControlsRebinder.h"
#include "platform/SceneNode.h"
#include "platform/ui/Text.h"
#include "scenes/detail/UiBuilder.h"

namespace {

constexpr Vec2 kTop{0.5f, 0}, kCentre{0.5f, 0.5f}, kBottom{0.5f, 1};
// Rows step down by 46 + 4 = 50 from -195, measured from the card's centre, and the status line
// and fixed text follow the last row. Seven rows put the bottom of the fixed text at 247, just
// above the bottom buttons, which start at 258; an eighth row would take it to 297, over them.
constexpr float kRowHeight = 46, kRowGap = 4, kFirstRow = -195;
// Column centres in a row: the action's name spans -495 to -195, the first place -185 to 15, and
// the next begins 20 further on. kPlaceX and kPlaceTitles are indexed by slot, so both need at
// least KeyBindings::kSlots entries.
constexpr float kActionX = -345, kPlaceX[] = {-85, 135, 355}, kPlaceW = 200;
const char* const kPlaceTitles[] = {"Key", "Other key", "Pad"};

// What no binding changes, as the input code reads it: the menus' keys (PlayerInput), the
// window's F keys, the pad's stick and triggers and the buttons the driving view puts on screen.
constexpr const char* kFixedLines =
    "Return or pad A  OK     Escape or pad B  back     F11  fullscreen     F12  screenshot\n"
    "Pad: left stick steers, triggers accelerate and brake     On screen: A, B, < >, II";

}  // namespace

SceneNode& BuildControlsCard(SceneNode& canvas) {
    SceneNode& screen = ui::Shade(canvas, "controlsCard", Color{0.02f, 0.03f, 0.05f, 0.8f});
    SceneNode& card = ui::Card(screen, "controlsPanel", "Controls", {kCentre, {0, 0}, {1080, 660}}, ui::palette::kTaxiYellow,
                               ui::type::kHeading);
    ControlsRebinder& rebinder = screen.AddComponent<ControlsRebinder>();

    SceneNode& heads = ui::Group(card, "bindingHeads", {kCentre, {0, kFirstRow - 44}, {1040, 34}});
    for (std::size_t s = 0; s < KeyBindings::kSlots; ++s) {
        ui::Label(heads, "head." + std::to_string(s), kPlaceTitles[s], {kCentre, {kPlaceX[s], 0}, {kPlaceW, 36}}, ui::type::kCaption,
                  ui::palette::kTaxiYellow);
    }
    float y = kFirstRow;
    for (DrivingAction action : KeyBindings::kAll) {
        std::string key = KeyBindings::FileKeyOf(action);
        SceneNode& row = ui::Group(card, "binding." + key, {kCentre, {0, y}, {1040, kRowHeight}});
        Text& name = *ui::Label(row, "name", KeyBindings::NameOf(action), {kCentre, {kActionX, 0}, {300, 44}}, ui::type::kBody)
                          .GetComponent<Text>();
        name.alignment = Text::Align::Left;
        for (std::size_t s = 0; s < KeyBindings::kSlots; ++s) {
            // Taken before the push_back below, so it is the index this button's entry is about to
            // get. The callback keeps the index, not a pointer to the entry, because a growing
            // vector may move its entries.
            std::size_t index = rebinder.places.size();
            Button& place = ui::MakeButton(row, "btn.Rebind." + key + "." + std::to_string(s), "", {kCentre, {kPlaceX[s], 0}, {kPlaceW, 42}},
                                           [&rebinder, index] { rebinder.Listen(index); }, ui::palette::kInset);
            Text& caption = place.node().AddChild("caption").AddComponent<Text>("", ui::type::kCaption, ui::palette::kInk);
            rebinder.places.push_back({.action = action, .slot = s, .caption = &caption});
        }
        y += kRowHeight + kRowGap;
    }
    // After the loop y is one step below the last row, so the status line and the fixed text move
    // down by themselves when an action is added.
    rebinder.status = ui::Label(card, "bindingStatus", ControlsRebinder::kIdleText, {kCentre, {0, y + 4}, {1000, 40}}, ui::type::kCaption,
                                ui::palette::kTaxiYellow)
                          .GetComponent<Text>();
    ui::Label(card, "fixedControls", kFixedLines, {kCentre, {0, y + 62}, {1040, 60}}, 19);

    Button& restore = ui::MakeButton(card, "btn.RestoreDefaults", "Restore defaults", {kBottom, {-150, -44}, {280, 56}},
                                     [&rebinder] { rebinder.RestoreDefaults(); }, ui::palette::kQuiet);
    ui::AddIcon(restore, ui::glyph::kRestart);
    Button& close =
        ui::MakeButton(card, "btn.CloseControls", "Close", {kBottom, {150, -44}, {220, 56}}, [&screen] { screen.SetActive(false); });
    close.role = ButtonRole::CloseCard;
    close.mainAction = true;  // the highlight starts on the way out, not on a place to rebind
    ui::AddIcon(close, ui::glyph::kCross);
    screen.SetActive(false);
    return screen;
}
