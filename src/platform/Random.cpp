#include "platform/Random.h"

// Draws are made here rather than with <random>'s distributions, whose results differ between
// standard libraries: a seed must replay the same game everywhere.
int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Reject the top sliver of the generator's range so that every value is equally likely.
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t draw;
    do {
        draw = engine_();
    } while (draw >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(draw % span));
}

float Random::Range(float min, float max) {
    if (max < min) return min;
    double unit = static_cast<double>(engine_() >> 11) / static_cast<double>((1ULL << 53) - 1);
    return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

namespace {

// SplitMix64's finaliser: spreads nearby seeds (1, 2, 3) over unrelated generator states.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// FNV-1a over the name's bytes: the same on every machine and standard library.
std::uint64_t NameHash(std::string_view name) {
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    for (unsigned char c : name) hash = (hash ^ c) * 0x100000001B3ULL;
    return hash;
}

}  // namespace

Random Random::Stream(std::string_view name) const { return Random(Mix(seed_ ^ Mix(NameHash(name)))); }
