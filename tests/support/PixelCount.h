#pragma once

#include <cstdlib>
#include <vector>

// How many pixels of a region of an RGBA picture (`w` pixels a row) are within `tolerance` of a
// colour in each channel: the picture tests' way of asking whether something was drawn there.
inline int CountNear(const std::vector<unsigned char>& rgba, int w, int x0, int y0, int x1, int y1, int r, int g, int b, int tolerance) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const unsigned char* p = &rgba[static_cast<std::size_t>((y * w + x) * 4)];
            n += std::abs(p[0] - r) < tolerance && std::abs(p[1] - g) < tolerance && std::abs(p[2] - b) < tolerance;
        }
    }
    return n;
}
