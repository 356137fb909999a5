/*
 * Holds two fixed tables of input names, one for keyboard keys and one for controller buttons, and
 * hands each out as a read-only span. The tables are compile-time constants with static storage,
 * so nothing is built or copied on a call, no call has to come first, and a span stays valid for
 * the whole run. Each array states its length: a name too many does not compile, while a name too
 * few leaves an empty string at the end, so change the number together with the list.
 */
#include "platform/detail/KeyNames.h"

#include <array>

namespace detail {

namespace {

// In the order of SDL's scancodes, which puts the common keys first.
constexpr std::array<std::string_view, 226> kKeys = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "Return", "Escape",
    "Backspace", "Tab", "Space", "-", "=", "[", "]", "\\", "#", ";", "'", "`", ",", ".", "/", "CapsLock",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "PrintScreen", "ScrollLock",
    "Pause", "Insert", "Home", "PageUp", "Delete", "End", "PageDown", "Right", "Left", "Down", "Up",
    "Numlock", "Keypad /", "Keypad *", "Keypad -", "Keypad +", "Keypad Enter", "Keypad 1", "Keypad 2",
    "Keypad 3", "Keypad 4", "Keypad 5", "Keypad 6", "Keypad 7", "Keypad 8", "Keypad 9", "Keypad 0",
    "Keypad .", "Application", "Power", "Keypad =", "F13", "F14", "F15", "F16", "F17", "F18", "F19", "F20",
    "F21", "F22", "F23", "F24", "Execute", "Help", "Menu", "Select", "Stop", "Again", "Undo", "Cut", "Copy",
    "Paste", "Find", "Mute", "VolumeUp", "VolumeDown", "Keypad ,", "Keypad = (AS400)", "AltErase", "SysReq",
    "Cancel", "Clear", "Prior", "Separator", "Out", "Oper", "Clear / Again", "CrSel", "ExSel", "Keypad 00",
    "Keypad 000", "ThousandsSeparator", "DecimalSeparator", "CurrencyUnit", "CurrencySubUnit", "Keypad (",
    "Keypad )", "Keypad {", "Keypad }", "Keypad Tab", "Keypad Backspace", "Keypad A", "Keypad B", "Keypad C",
    "Keypad D", "Keypad E", "Keypad F", "Keypad XOR", "Keypad ^", "Keypad %", "Keypad <", "Keypad >",
    "Keypad &", "Keypad &&", "Keypad |", "Keypad ||", "Keypad :", "Keypad #", "Keypad Space", "Keypad @",
    "Keypad !", "Keypad MemStore", "Keypad MemRecall", "Keypad MemClear", "Keypad MemAdd",
    "Keypad MemSubtract", "Keypad MemMultiply", "Keypad MemDivide", "Keypad +/-", "Keypad Clear",
    "Keypad ClearEntry", "Keypad Binary", "Keypad Octal", "Keypad Decimal", "Keypad Hexadecimal", "Left Ctrl",
    "Left Shift", "Left Alt", "Left GUI", "Right Ctrl", "Right Shift", "Right Alt", "Right GUI", "ModeSwitch",
    "AudioNext", "AudioPrev", "AudioStop", "AudioPlay", "AudioMute", "MediaSelect", "WWW", "Mail",
    "Calculator", "Computer", "AC Search", "AC Home", "AC Back", "AC Forward", "AC Stop", "AC Refresh",
    "AC Bookmarks", "BrightnessDown", "BrightnessUp", "DisplaySwitch", "KBDIllumToggle", "KBDIllumDown",
    "KBDIllumUp", "Eject", "Sleep", "App1", "App2", "AudioRewind", "AudioFastForward", "SoftLeft",
    "SoftRight", "Call", "EndCall",
};

// The standard controller's buttons in SDL's order (SDL_GameControllerButton), without the
// shoulder and stick buttons, which the game gives no meaning.
constexpr std::array<std::string_view, 11> kPadButtons = {
    "PadA", "PadB", "PadX", "PadY", "PadBack", "PadGuide", "PadStart", "DPadUp", "DPadDown", "DPadLeft", "DPadRight",
};

}  // namespace

// An index here is not a scancode, because codes without a name are skipped: "A" is at 0 with SDL
// scancode 4, "Keypad ." at 95 with 99, but "Application" at 96 with 101. Match by name, not by
// adding an offset.
std::span<const std::string_view> KeyNames() { return kKeys; }
// The left-out buttons shift the later ones: "PadStart" is at 6 as in SDL, but "DPadUp" is at 7
// where SDL has 11, so an index must not be cast to SDL_GameControllerButton.
std::span<const std::string_view> PadButtonNames() { return kPadButtons; }

}  // namespace detail
