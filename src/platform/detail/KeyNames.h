#pragma once

#include <span>
#include <string_view>

namespace detail {

// The names a keyboard's keys go by, as SDL names them (SDL_GetKeyName of each key of its
// default keymap): what the window feeds Input and what a script may press. A frontend test
// checks the list against SDL's own at test time.
std::span<const std::string_view> KeyNames();
// The gamepad's buttons, as the window names them when it feeds Input.
std::span<const std::string_view> PadButtonNames();

}  // namespace detail
