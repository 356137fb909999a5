/*
 * Keeps the state that the fed key, pointer, axis and focus calls add up to. A feeding call first
 * journals itself in fed_ and then changes that state; the reading calls look at the state alone.
 * EndFrame closes the frame: edges, events and the journal go, while held keys, axis values, focus
 * and the pointer's place carry over.
 */
#include "platform/Input.h"

#include <algorithm>

#include "platform/detail/KeyNames.h"

namespace {

// Folds A to Z only, whatever the locale: 'Q' becomes 'q', and other bytes pass unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The map's entry for a name in any spelling, made (under the name as first fed) when missing.
template <class Map>
typename Map::mapped_type& Entry(Map& map, std::string_view name) {
    // The look-up takes the view as it is; a std::string is built only for a name not yet known,
    // whose entry starts all false or at 0.
    auto it = map.find(name);
    if (it == map.end()) it = map.emplace(std::string(name), typename Map::mapped_type{}).first;
    return it->second;
}

}  // namespace

bool Input::SameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return Lower(x) == Lower(y); });
}

bool Input::IsKeyName(std::string_view name) {
    return std::ranges::any_of(detail::KeyNames(), [&](std::string_view known) { return SameName(known, name); });
}

bool Input::IsPadButtonName(std::string_view name) {
    return std::ranges::any_of(detail::PadButtonNames(), [&](std::string_view known) { return SameName(known, name); });
}

bool Input::CaseBlindLess::operator()(std::string_view a, std::string_view b) const {
    // Neither of "up" and "UP" is less than the other, so the maps treat them as one name; a
    // prefix sorts first, "Left" before "LeftX".
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Lower(x) < Lower(y); });
}

void Input::SetAxis(std::string_view name, float value) {
    fed_.push_back({.kind = Fed::Kind::Axis, .name = std::string(name), .value = value});
    Entry(axes_, name) = value;
}

void Input::SetKey(std::string_view name, bool down) {
    fed_.push_back({.kind = down ? Fed::Kind::KeyDown : Fed::Kind::KeyUp, .name = std::string(name)});
    Press(name, down);
}

void Input::Press(std::string_view name, bool down) {
    KeyState& k = Entry(keys_, name);
    if (down && !k.held) {
        k.down = true;
        anyDown_ = true;
        events_.push_back({Event::Kind::Press, std::string(name)});
    }
    // down is left set, so a key pressed and released within one frame shows both edges in it.
    if (!down && k.held) k.up = true;
    k.held = down;
    // A plain key call overrides a tap's pending release: SetKey(name, true) after TapKey keeps
    // the key held past the frame.
    k.releaseAtEnd = false;
}

void Input::TapKey(std::string_view name) {
    fed_.push_back({.kind = Fed::Kind::KeyTap, .name = std::string(name)});
    // A second tap in one frame is a second press, as two presses of a key between two frames are.
    if (auto it = keys_.find(name); it != keys_.end() && it->second.held && it->second.releaseAtEnd) Press(name, false);
    Press(name, true);
    // This must follow Press, which clears the flag.
    Entry(keys_, name).releaseAtEnd = true;
}

void Input::SetFocus(bool focused) {
    fed_.push_back({.kind = Fed::Kind::Focus, .value = focused ? 1.0f : 0.0f});
    if (focused == focused_) return;
    focused_ = focused;
    events_.push_back({focused ? Event::Kind::FocusGained : Event::Kind::FocusLost, {}});
}

void Input::PointerMove(Vec2 position) {
    // Only neighbouring moves merge, so their order against presses survives: move, move, down,
    // move leaves three entries.
    if (fed_.empty() || fed_.back().kind != Fed::Kind::PointerMove) fed_.push_back({.kind = Fed::Kind::PointerMove});
    fed_.back().at = position;
    pointer_ = position;
}

void Input::PointerDown(Vec2 position) {
    fed_.push_back({.kind = Fed::Kind::PointerDown, .at = position});
    pointer_ = position;
    pointerHeld_ = true;
    anyDown_ = true;
    pointerEvents_.push_back({PointerEvent::Kind::Down, position});
}

void Input::PointerUp(Vec2 position) {
    fed_.push_back({.kind = Fed::Kind::PointerUp, .at = position});
    pointer_ = position;
    pointerHeld_ = false;
    pointerEvents_.push_back({PointerEvent::Kind::Up, position});
}

bool Input::GetKey(std::string_view name) const {
    if (blocked_) return false;
    auto it = keys_.find(name);
    // down counts as well, so that a key already released again in this frame still reads as
    // pressed.
    return it != keys_.end() && (it->second.held || it->second.down);
}

bool Input::GetKeyDown(std::string_view name) const {
    if (blocked_ || pressesTaken_) return false;
    auto it = keys_.find(name);
    return it != keys_.end() && it->second.down;
}

bool Input::GetKeyUp(std::string_view name) const {
    if (blocked_) return false;
    auto it = keys_.find(name);
    return it != keys_.end() && it->second.up;
}

void Input::EndFrame() {
    for (auto& [name, k] : keys_) {
        k.down = false;
        k.up = false;
        // A tap ends after the edges are cleared, or its up would be lost: tapped in frame 5, the
        // key is held and down in 5, up in 6 and idle in 7.
        if (k.releaseAtEnd) {
            k.held = false;
            k.up = true;  // seen in the next frame
            k.releaseAtEnd = false;
        }
    }
    pointerEvents_.clear();
    events_.clear();
    fed_.clear();
    anyDown_ = false;
    pressesTaken_ = false;
}

// Goes through the public calls, so a replayed call is journalled again as well.
void Input::Feed(const Fed& fed) {
    using K = Fed::Kind;
    switch (fed.kind) {
        case K::KeyDown: SetKey(fed.name, true); break;
        case K::KeyUp: SetKey(fed.name, false); break;
        case K::KeyTap: TapKey(fed.name); break;
        case K::PointerDown: PointerDown(fed.at); break;
        case K::PointerUp: PointerUp(fed.at); break;
        case K::PointerMove: PointerMove(fed.at); break;
        case K::Axis: SetAxis(fed.name, fed.value); break;
        case K::Focus: SetFocus(fed.value != 0); break;
    }
}
