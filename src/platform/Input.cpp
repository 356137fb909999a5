#include "platform/Input.h"

#include <cctype>

std::string Input::Normalise(std::string_view name) {
    std::string key(name);
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

void Input::SetKey(std::string_view name, bool down) {
    KeyState& k = keys_[Normalise(name)];
    if (down && !k.held) {
        k.down = true;
        anyDown_ = true;
    }
    if (!down && k.held) k.up = true;
    k.held = down;
    k.releaseAtEnd = false;
}

void Input::TapKey(std::string_view name) {
    SetKey(name, true);
    keys_[Normalise(name)].releaseAtEnd = true;
}

void Input::PointerDown(Vec2 position) {
    pointer_ = position;
    pointerHeld_ = true;
    anyDown_ = true;
    pointerEvents_.push_back({PointerEvent::Kind::Down, position});
}

void Input::PointerUp(Vec2 position) {
    pointer_ = position;
    pointerHeld_ = false;
    pointerEvents_.push_back({PointerEvent::Kind::Up, position});
}

bool Input::GetKey(std::string_view name) const {
    if (blocked_) return false;
    auto it = keys_.find(Normalise(name));
    return it != keys_.end() && (it->second.held || it->second.down);
}

bool Input::GetKeyDown(std::string_view name) const {
    if (blocked_) return false;
    auto it = keys_.find(Normalise(name));
    return it != keys_.end() && it->second.down;
}

bool Input::GetKeyUp(std::string_view name) const {
    if (blocked_) return false;
    auto it = keys_.find(Normalise(name));
    return it != keys_.end() && it->second.up;
}

void Input::EndFrame() {
    for (auto& [name, k] : keys_) {
        k.down = false;
        k.up = false;
        if (k.releaseAtEnd) {
            k.held = false;
            k.up = true;  // seen in the next frame
            k.releaseAtEnd = false;
        }
    }
    pointerEvents_.clear();
    anyDown_ = false;
}
