// The picture decoder (libpng and libjpeg-turbo under the game's bounds), as it decodes the
// promotion's icons: whatever the bytes, it decodes them to at most 1024 x 1024 RGBA pixels or
// refuses them with a reason, within its bounds, and the same bytes come out the same again.

#include "FuzzSupport.h"
#include "platform/detail/PictureCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const detail::PictureLimits limits;
    const std::string_view bytes = TextOf(data, size);
    const detail::DecodedPicture picture = detail::DecodePicture(bytes, limits);
    if (!picture.ok()) {
        Require(picture.rgba.empty(), "a refused picture has no pixels");
        // Out of time is the one refusal that depends on the machine; every other is the bytes'.
        if (picture.refusal.starts_with("takes more than")) return 0;
    } else {
        Require(picture.width >= 1 && picture.width <= limits.maxSide && picture.height >= 1 && picture.height <= limits.maxSide,
                "a picture is 1 to 1024 pixels a side: " + std::to_string(picture.width) + " x " + std::to_string(picture.height));
        Require(picture.rgba.size() == static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4,
                "a picture holds 4 bytes a pixel");
    }
    const detail::DecodedPicture again = detail::DecodePicture(bytes, limits);
    if (again.refusal.starts_with("takes more than")) return 0;
    Require(again.refusal == picture.refusal, "the same bytes are refused for the same reason: " + picture.refusal + " / " + again.refusal);
    Require(again.rgba == picture.rgba && again.width == picture.width, "the same bytes decode to the same pixels");
    return 0;
}
