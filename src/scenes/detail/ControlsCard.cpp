#include "scenes/detail/ControlsCard.h"

#include "platform/SceneNode.h"
#include "scenes/detail/UiBuilder.h"

namespace {

constexpr Vec2 kTop{0.5f, 0}, kCentre{0.5f, 0.5f}, kBottom{0.5f, 1};

struct Column {
    const char* name;
    const char* title;
    const char* lines;
};

// Each line as the input code reads it: the keys and pad buttons of the car's controller, what
// Escape and Return mean to the screens (PlayerInput), the window's F keys, and the buttons the
// driving view puts on screen.
const Column kColumns[] = {
    {.name = "keyboardControls",
     .title = "Keyboard",
     .lines = "\u2191 or W  accelerate\n\u2193 or S  brake, reverse\n\u2190 \u2192 or A D  steer\nSpace  handbrake\n"
              "Escape  pause, back\nReturn  OK\nF11  fullscreen\nF12  screenshot"},
    {.name = "gamepadControls",
     .title = "Gamepad",
     .lines = "Right trigger or\nd-pad up  accelerate\nLeft trigger or\nd-pad down  brake\nLeft stick or\nd-pad  steer\n"
              "Start or B  pause, back\nA  OK"},
    {.name = "screenControls",
     .title = "On screen",
     .lines = "A (bottom right)\naccelerate\nB  brake, reverse\n< and > (bottom left)\nsteer\nII (top right)  pause\n"
              "Tap a button to press it"},
};

}  // namespace

SceneNode& BuildControlsCard(SceneNode& canvas) {
    SceneNode& screen = ui::Shade(canvas, "controlsCard", Color{0.02f, 0.03f, 0.05f, 0.8f});
    SceneNode& card = ui::Card(screen, "controlsPanel", "Controls", {kCentre, {0, 0}, {1060, 560}});
    float x = -340;
    for (const Column& column : kColumns) {
        SceneNode& group = ui::Group(card, column.name, {kCentre, {x, 10}, {320, 380}});
        ui::Label(group, "heading", column.title, {kTop, {0, 20}, {320, 40}}, ui::type::kHeading, ui::palette::kTaxiYellow);
        ui::Label(group, "lines", column.lines, {kTop, {0, 200}, {320, 320}}, ui::type::kCaption);
        x += 340;
    }
    Button& close =
        ui::MakeButton(card, "btn.CloseControls", "Close", {kBottom, {0, -45}, {220, 60}}, [&screen] { screen.SetActive(false); });
    close.role = ButtonRole::CloseCard;
    ui::AddIcon(close, ui::glyph::kCross);
    screen.SetActive(false);
    return screen;
}
