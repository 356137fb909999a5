#include "platform/Sprite.h"

#include <atomic>
#include <fstream>
#include <stdexcept>

#include "platform/Log.h"
#include "platform/detail/PictureCodec.h"

namespace {

// Process-wide on purpose, and never reset with an engine: the frontend's texture cache outlives
// engines in tests, and an id given twice would show one sprite's texture for another.
std::atomic<std::uint64_t> nextId{1};

}  // namespace

Sprite::Sprite(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)), id_(nextId.fetch_add(1)) {}

std::shared_ptr<const Sprite> Sprite::FromPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    if (width < 0 || height < 0 || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        throw std::invalid_argument("Sprite: " + std::to_string(rgba.size()) + " bytes are not " + std::to_string(width) +
                                    " x " + std::to_string(height) + " RGBA pixels");
    }
    return std::shared_ptr<const Sprite>(new Sprite(width, height, std::move(rgba)));
}

std::shared_ptr<const Sprite> Sprite::Decode(std::string_view bytes, const std::string& name, Log& log) {
    detail::DecodedPicture picture = detail::DecodePicture(bytes, {});
    if (!picture.ok()) {
        log.Error("Sprite: " + name + " " + picture.refusal);
        return nullptr;
    }
    return FromPixels(picture.width, picture.height, std::move(picture.rgba));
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
