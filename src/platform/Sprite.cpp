#include "platform/Sprite.h"

#include <atomic>
#include <climits>
#include <fstream>

#include "platform/Log.h"

// Only the two formats we accept are compiled in, and the decoder is private to this file, so
// that no other copy of stb_image in the process (the system's libstb) can be mistaken for ours.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

static_assert(Sprite::kMaxFileBytes < INT_MAX, "stb_image takes the length as an int");

namespace {

// Process-wide on purpose, and never reset with an engine: the frontend's texture cache outlives
// engines in tests, and an id given twice would show one sprite's texture for another.
std::atomic<std::uint64_t> nextId{1};

bool IsPng(std::string_view bytes) { return bytes.starts_with(std::string_view("\x89PNG\r\n\x1a\n", 8)); }
bool IsJpeg(std::string_view bytes) { return bytes.starts_with("\xff\xd8\xff"); }

}  // namespace

Sprite::Sprite(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)), id_(nextId.fetch_add(1)) {}

std::shared_ptr<const Sprite> Sprite::Decode(std::string_view bytes, const std::string& name, Log& log) {
    if (bytes.size() > kMaxFileBytes) {
        log.Error("Sprite: " + name + " is larger than " + std::to_string(kMaxFileBytes / 1024 / 1024) + " MiB");
        return nullptr;
    }
    if (!IsPng(bytes) && !IsJpeg(bytes)) {
        log.Error("Sprite: " + name + " is neither a PNG nor a JPEG picture");
        return nullptr;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    // The header alone gives the size, so a picture too large is refused before any memory is
    // spent on its pixels.
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
        log.Error("Sprite: " + name + " does not decode (" + stbi_failure_reason() + ")");
        return nullptr;
    }
    if (width > kMaxSide || height > kMaxSide) {
        log.Error("Sprite: " + name + " is " + std::to_string(width) + " x " + std::to_string(height) +
                  " pixels, more than " + std::to_string(kMaxSide) + " on a side");
        return nullptr;
    }
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (!pixels) {
        log.Error("Sprite: " + name + " does not decode (" + stbi_failure_reason() + ")");
        return nullptr;
    }
    std::vector<std::uint8_t> rgba(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(pixels);
    return std::shared_ptr<const Sprite>(new Sprite(width, height, std::move(rgba)));
}

std::shared_ptr<const Sprite> Sprite::Load(const std::filesystem::path& file, Log& log) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log.Error("Sprite: " + file.string() + " cannot be read");
        return nullptr;
    }
    // One byte more than a picture may have tells a file that is too large from one that fits.
    std::string bytes(kMaxFileBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) {
        log.Error("Sprite: " + file.string() + " cannot be read");
        return nullptr;
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return Decode(bytes, file.string(), log);
}
