#pragma once

namespace detail {

// 0..1 from a count, for the variety of what is only drawn (a puff's size, a spark's direction):
// the engine's random generator is the rules', and a draw from it would change the game.
inline float VisualHash(unsigned n) {
    n = (n ^ 61u) ^ (n >> 16);
    n *= 9u;
    n ^= n >> 4;
    n *= 0x27d4eb2du;
    n ^= n >> 15;
    return static_cast<float>(n & 0xffffu) / 65535.0f;
}

}  // namespace detail
