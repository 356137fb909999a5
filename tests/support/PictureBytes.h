#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Picture files made in memory, for tests that need real PNG and JPEG bytes. They are written by
// stb_image_write, not by the decoder under test, so a fault of one is not hidden by the same
// fault in the other. The encoder is compiled privately into each file that includes this, so it
// can neither clash with nor stand in for the copy the frontend writes its screenshots with.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

// 8-bit RGBA pixels, rows top to bottom, as Sprite holds them.
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    // A picture of one colour.
    static Pixels Filled(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        Pixels p{width, height, {}};
        for (int i = 0; i < width * height; ++i) p.rgba.insert(p.rgba.end(), {r, g, b, a});
        return p;
    }
    void Set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        std::uint8_t* p = &rgba[static_cast<std::size_t>((y * width + x) * 4)];
        p[0] = r, p[1] = g, p[2] = b, p[3] = a;
    }
};

namespace detail {
inline void AppendTo(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}
}  // namespace detail

inline std::string PngBytes(const Pixels& p) {
    std::string bytes;
    stbi_write_png_to_func(detail::AppendTo, &bytes, p.width, p.height, 4, p.rgba.data(), p.width * 4);
    return bytes;
}

// JPEG is lossy: the decoded colours are near, not equal to, these.
inline std::string JpegBytes(const Pixels& p, int quality = 95) {
    std::string bytes;
    stbi_write_jpg_to_func(detail::AppendTo, &bytes, p.width, p.height, 4, p.rgba.data(), quality);
    return bytes;
}

// A seed of the picture decoder's fuzz corpus (tools/picture-bombs writes them): sound pictures
// of every PNG colour type and JPEG colour model, and the bombs. Empty when it is missing.
inline std::string CorpusPicture(const std::string& name) {
    std::ifstream in(std::filesystem::path(PIZZACAB_ASSETS_DIR) / ".." / "tests" / "fuzz" / "corpus" / "picture" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
