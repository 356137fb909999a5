#pragma once

#include <cstdint>
#include <random>
#include <string_view>

// A random source. The game's own is seeded from --seed for repeatable runs, else from the clock;
// Stream() derives others from it for draws whose moment the game's course does not decide.
class Random {
public:
    explicit Random(std::uint64_t seed) : seed_(seed), engine_(seed) {}

    // A generator of its own, seeded from this one's seed and the stream's name (never from its
    // state, so it is the same whenever it is made). A draw made at a moment the wall clock
    // decides (when a download completes, when an ad's load ends) takes it from a stream, so that
    // it replays with the seed and shifts none of the game's draws, whatever the moment.
    Random Stream(std::string_view name) const;

    // A whole number in [min, max); min when the range is empty.
    int Range(int min, int max);
    // A number in [min, max]; min when max < min.
    float Range(float min, float max);
    // A number in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }
    std::uint64_t seed() const { return seed_; }

private:
    std::uint64_t seed_;
    std::mt19937_64 engine_;
};
