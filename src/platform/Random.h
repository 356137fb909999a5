#pragma once

#include <cstdint>
#include <random>

// The one random source of the game. Seeded from --seed for repeatable runs, else from the clock.
class Random {
public:
    explicit Random(std::uint64_t seed) : seed_(seed), engine_(seed) {}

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
