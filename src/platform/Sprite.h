#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Log;

// A decoded picture: 8-bit RGBA pixels, rows top to bottom. Immutable once made; shared by the
// images that show it. The frontend keeps one texture per sprite while the sprite lives.
class Sprite {
public:
    // The pictures are icons and panels: a file larger than this, or a picture wider or higher,
    // is not one of ours, and decoding it would only cost memory.
    static constexpr std::size_t kMaxFileBytes = 2 * 1024 * 1024;
    static constexpr int kMaxSide = 1024;

    // Decodes PNG or JPEG bytes on the calling thread; null, and one error line naming `name`,
    // for anything else: more than kMaxFileBytes, not PNG or JPEG by its first bytes (magic
    // numbers), a picture wider or higher than kMaxSide (checked from the header before
    // decoding), a decode past its bounds (detail/PictureCodec.h), or bytes that do not decode.
    // The game decodes through the engine's PictureDecoder, off the main thread; this is for
    // tools and tests.
    static std::shared_ptr<const Sprite> Decode(std::string_view bytes, const std::string& name, Log& log);
    // Reads and decodes a file; a missing or unreadable file is null with an error line naming it.
    // Never reads more than kMaxFileBytes + 1 bytes, so a huge file or a device costs nothing.
    static std::shared_ptr<const Sprite> Load(const std::filesystem::path& file, Log& log);
    // A sprite of pixels decoded elsewhere: width * height * 4 bytes of RGBA, rows top to bottom
    // (std::invalid_argument otherwise).
    static std::shared_ptr<const Sprite> FromPixels(int width, int height, std::vector<std::uint8_t> rgba);

    int width() const { return width_; }
    int height() const { return height_; }
    // width() * height() * 4 bytes: red, green, blue, alpha for each pixel.
    const std::vector<std::uint8_t>& rgba() const { return rgba_; }
    // Unique per sprite made in this process, for caches: an id is never given twice, so a cache
    // keyed by it cannot mistake a new sprite for one that died at the same address.
    std::uint64_t id() const { return id_; }

private:
    Sprite(int width, int height, std::vector<std::uint8_t> rgba);

    int width_;
    int height_;
    std::vector<std::uint8_t> rgba_;
    std::uint64_t id_;
};
