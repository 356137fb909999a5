// The bounded picture decoding (libpng, libjpeg-turbo): the pictures it took before (with
// stb_image) come out as they did, and each bound refuses, with its own reason, what passes it.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/detail/PictureCodec.h"
#include "support/PictureBytes.h"

// The decoder the game used before, as the reference for the pixels: compiled privately here.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace {

std::string Corpus(const std::string& name) {
    std::string bytes = CorpusPicture(name);
    EXPECT_FALSE(bytes.empty()) << name;
    return bytes;
}

Pixels Reference(const std::string& bytes) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &width,
                                          &height, &channels, 4);
    Pixels p{width, height, {}};
    if (data) p.rgba.assign(data, data + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(data);
    return p;
}

// A picture with detail in every channel, so that a swapped channel, a flipped row or a
// shifted column shows.
Pixels Texture(int width, int height) {
    Pixels p = Pixels::Filled(width, height, 0, 0, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            p.Set(x, y, static_cast<std::uint8_t>(x * 255 / width), static_cast<std::uint8_t>(y * 255 / height),
                  static_cast<std::uint8_t>((x * y) % 256), static_cast<std::uint8_t>(255 - (x + y) % 128));
        }
    }
    return p;
}

// The picture without its alpha channel.
std::string RgbPngBytes(const Pixels& p) {
    std::vector<std::uint8_t> rgb;
    for (std::size_t i = 0; i < p.rgba.size(); i += 4) rgb.insert(rgb.end(), {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]});
    std::string bytes;
    stbi_write_png_to_func(detail::AppendTo, &bytes, p.width, p.height, 3, rgb.data(), p.width * 3);
    return bytes;
}

int LargestDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int worst = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
}

TEST(PictureCodecTest, APictureTakenBeforeDecodesToTheSamePixels) {
    struct Case {
        std::string what;
        std::string bytes;
        int tolerance;  // per channel: the two JPEG decoders round their transforms apart
    };
    std::vector<Case> cases = {
        {"an RGBA PNG", PngBytes(Texture(37, 23)), 0},
        {"an RGB PNG", RgbPngBytes(Texture(16, 9)), 0},
        {"a JPEG of quality 95 (4:4:4)", JpegBytes(Texture(40, 24), 95), 2},
        {"a JPEG of quality 50 (4:2:0)", JpegBytes(Texture(41, 27), 50), 3},  // and upsample the colour apart
    };
    for (const char* name : {"rgba.png", "rgb.png", "grey-alpha.png", "grey-2bit.png", "rgba-16bit.png", "palette-trns.png",
                             "interlaced.png", "bomb-png-ztxt.png", "bomb-png-iccp.png"}) {
        cases.push_back({name, Corpus(name), 0});
    }
    for (const char* name : {"grey-baseline.jpg", "ycbcr-baseline.jpg", "cmyk-adobe.jpg", "ycck-adobe.jpg", "grey-progressive.jpg"}) {
        cases.push_back({name, Corpus(name), 2});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pixels expected = Reference(c.bytes);
        ASSERT_FALSE(expected.rgba.empty()) << "the reference decodes it";
        detail::DecodedPicture picture = detail::DecodePicture(c.bytes, {});
        ASSERT_TRUE(picture.ok()) << picture.refusal;
        EXPECT_EQ(picture.width, expected.width);
        EXPECT_EQ(picture.height, expected.height);
        ASSERT_EQ(picture.rgba.size(), expected.rgba.size());
        EXPECT_LE(LargestDifference(picture.rgba, expected.rgba), c.tolerance);
    }
}

// The bombs are refused by the bound that stops them early, before the work they ask for: the
// JPEG at its 101st scan of 1,000, the PNG as its pixel data passes what its rows need. A PNG
// whose text or profile inflates to megabytes decodes, since those chunks are skipped unread.
TEST(PictureCodecTest, TheBombsAreRefusedByTheBoundThatStopsThemEarly) {
    struct Case {
        const char* file;
        const char* because;
    };
    for (const Case& c : {Case{"bomb-jpeg-scans.jpg", "is a JPEG of more than 100 scans"},
                          Case{"bomb-png-idat.png", "holds pixel data that inflates to more than the 16504 bytes its pixels need"}}) {
        SCOPED_TRACE(c.file);
        detail::DecodedPicture picture = detail::DecodePicture(Corpus(c.file), {});
        EXPECT_EQ(picture.refusal, c.because);
        EXPECT_TRUE(picture.rgba.empty());
    }
    // Were the zTXt's 4 MiB of zeros inflated, they would not fit in 1 MiB of working memory.
    detail::PictureLimits small;
    small.maxWorkingBytes = 1024 * 1024;
    for (const char* file : {"bomb-png-ztxt.png", "bomb-png-iccp.png"}) {
        SCOPED_TRACE(file);
        detail::DecodedPicture picture = detail::DecodePicture(Corpus(file), small);
        EXPECT_TRUE(picture.ok()) << picture.refusal;
        EXPECT_EQ(picture.width, 16);
    }
}

TEST(PictureCodecTest, EachBoundRefusesWhatPassesItWithItsOwnReason) {
    std::atomic<bool> cancelled{true};
    struct Case {
        const char* what;
        std::string bytes;
        detail::PictureLimits limits;
        const std::atomic<bool>* cancel;
        std::string because;
    };
    auto with = [](auto change) {
        detail::PictureLimits limits;
        change(limits);
        return limits;
    };
    const std::string png = PngBytes(Texture(300, 200));
    const std::string jpeg = JpegBytes(Texture(300, 200));
    const Case cases[] = {
        {"a PNG out of time", png, with([](auto& l) { l.maxSeconds = 0; }), nullptr, "takes more than 0 s to decode"},
        {"a JPEG out of time", jpeg, with([](auto& l) { l.maxSeconds = 0; }), nullptr, "takes more than 0 s to decode"},
        {"a PNG no longer wanted", png, {}, &cancelled, "was no longer wanted"},
        {"a JPEG no longer wanted", jpeg, {}, &cancelled, "was no longer wanted"},
        {"a PNG past the memory", png, with([](auto& l) { l.maxWorkingBytes = 16 * 1024; }), nullptr, "needs more than 16 KiB to decode"},
        {"a progressive JPEG past the memory", Corpus("grey-progressive.jpg"), with([](auto& l) { l.maxWorkingBytes = 64 * 1024; }),
         nullptr, "needs more than 64 KiB to decode"},
        {"a PNG of more chunks", Corpus("palette-trns.png"), with([](auto& l) { l.maxPngChunks = 4; }), nullptr,
         "is a PNG of more than 4 chunks"},
        {"a JPEG of more scans", Corpus("grey-progressive.jpg"), with([](auto& l) { l.maxJpegScans = 1; }), nullptr,
         "is a JPEG of more than 1 scans"},
        {"a PNG wider", png, with([](auto& l) { l.maxSide = 299; }), nullptr, "is 300 x 200 pixels, more than 299 on a side"},
        {"a JPEG higher", jpeg, with([](auto& l) { l.maxSide = 199; }), nullptr, "is 300 x 200 pixels, more than 199 on a side"},
        {"a PNG larger", png, with([](auto& l) { l.maxFileBytes = 1024; }), nullptr, "is larger than 1 KiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        detail::DecodedPicture picture = detail::DecodePicture(c.bytes, c.limits, c.cancel);
        EXPECT_EQ(picture.refusal, c.because);
        EXPECT_TRUE(picture.rgba.empty());
    }
    // At the bounds themselves, each picture decodes.
    for (const auto& [bytes, limits] : {std::pair{png, with([](auto& l) { l.maxSide = 300; })},
                                        std::pair{Corpus("palette-trns.png"), with([](auto& l) { l.maxPngChunks = 5; })},
                                        std::pair{Corpus("grey-progressive.jpg"), with([](auto& l) { l.maxJpegScans = 2; })}}) {
        detail::DecodedPicture picture = detail::DecodePicture(bytes, limits);
        EXPECT_TRUE(picture.ok()) << picture.refusal;
    }
}

}  // namespace
