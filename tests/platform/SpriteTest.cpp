/*
 * Encodes small pictures in memory, decodes them through Sprite and compares size and pixels, then
 * feeds it input it must refuse. Decode takes bytes and a name for messages, Load takes a path,
 * and both return null on refusal and leave the reason in the Log passed in. The tests therefore
 * check the null result together with the error lines, which Errors picks out of the log. PNG
 * results are compared byte for byte, JPEG results within a tolerance because that format is
 * lossy.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>

#include "platform/Log.h"
#include "platform/Sprite.h"
#include "support/PictureBytes.h"
#include "support/TempDir.h"

namespace {

// The error lines a log holds.
std::vector<std::string> Errors(const Log& log) {
    std::vector<std::string> errors;
    for (const Log::Line& line : log.lines()) {
        if (line.level == Log::Level::Error) errors.push_back(line.text);
    }
    return errors;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    // Binary mode keeps newline bytes inside a picture from being translated on platforms that do
    // so. The stream closes on return, so the file is complete when a test loads it.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Four pixels a row, three rows, each pixel its own colour and opacity: a decoder that swaps
// channels, flips rows or drops the alpha gives other bytes.
Pixels Checker() {
    Pixels p = Pixels::Filled(4, 3, 0, 0, 0);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            // The factors keep all channels within a byte: the last pixel, x = 3 and y = 2, gets
            // 180, 200, 181 and opacity 55.
            p.Set(x, y, static_cast<std::uint8_t>(60 * x), static_cast<std::uint8_t>(100 * y), static_cast<std::uint8_t>(255 - 20 * x - 7 * y),
                  static_cast<std::uint8_t>(255 - 40 * (x + y)));
        }
    }
    return p;
}

TEST(SpriteTest, APngDecodesToItsSizeAndExactPixels) {
    Log log;
    log.SetEcho(false);
    Pixels picture = Checker();
    std::shared_ptr<const Sprite> sprite = Sprite::Decode(PngBytes(picture), "checker.png", log);
    ASSERT_NE(sprite, nullptr) << (Errors(log).empty() ? "" : Errors(log).front());
    EXPECT_EQ(sprite->width(), 4);
    EXPECT_EQ(sprite->height(), 3);
    EXPECT_EQ(sprite->rgba(), picture.rgba);
    EXPECT_TRUE(Errors(log).empty());

    // The same bytes decoded again are another sprite, so a cache keyed by id tells them apart.
    EXPECT_NE(Sprite::Decode(PngBytes(picture), "checker.png", log)->id(), sprite->id());
}

TEST(SpriteTest, AJpegDecodesToItsSizeAndNearlyItsColour) {
    Log log;
    log.SetEcho(false);
    std::shared_ptr<const Sprite> sprite = Sprite::Decode(JpegBytes(Pixels::Filled(16, 8, 200, 60, 30)), "photo.jpg", log);
    ASSERT_NE(sprite, nullptr);
    ASSERT_EQ(sprite->width(), 16);
    ASSERT_EQ(sprite->height(), 8);
    ASSERT_EQ(sprite->rgba().size(), 16u * 8 * 4);
    // JPEG carries no alpha, so the decoded picture must come out fully opaque.
    const int expected[] = {200, 60, 30, 255};
    int worst = 0;
    // Bytes lie in RGBA order, so i % 4 picks the channel: byte 6 is the blue of the second pixel
    // and is compared with 30.
    for (std::size_t i = 0; i < sprite->rgba().size(); ++i) worst = std::max(worst, std::abs(sprite->rgba()[i] - expected[i % 4]));
    EXPECT_LE(worst, 6) << "the largest difference of a channel from the colour encoded";
}

TEST(SpriteTest, AnythingButAGoodPngOrJpegIsRefusedWithOneLineNamingIt) {
    // The fixed seed gives the same noise on each run, so the random bytes cannot start with a
    // picture's signature on one run and not on another.
    std::mt19937 random(7);
    std::string noise(4096, '\0');
    for (char& c : noise) c = static_cast<char>(random() & 0xff);
    // A valid picture followed by padding: it would decode, were it not too large.
    std::string oversized = PngBytes(Pixels::Filled(2, 2, 255, 0, 0));
    // One byte over the limit, with the valid picture still at the front, so size is the sole
    // ground for refusal.
    oversized.resize(Sprite::kMaxFileBytes + 1, '\0');
    // Noise does not compress: cut in half, the file ends inside the pixel data.
    Pixels noisy = Pixels::Filled(64, 64, 0, 0, 0);
    for (std::uint8_t& v : noisy.rgba) v = static_cast<std::uint8_t>(random() & 0xff);
    std::string png = PngBytes(noisy);
    std::string truncated = png.substr(0, png.size() / 2);

    struct Case {
        const char* what;
        std::string bytes;
        const char* because;  // a fragment of the error line
    };
    // The BMP passes its length because a plain literal ends at its first zero byte. The GIF's
    // text does end there, after seven bytes, which still holds the whole six-byte signature.
    const Case cases[] = {
        {"a GIF", "GIF89a\x02\x00\x02\x00\x80\x00\x00", "neither a PNG nor a JPEG"},
        {"a BMP", std::string("BM\x46\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00", 14), "neither a PNG nor a JPEG"},
        {"random bytes", noise, "neither a PNG nor a JPEG"},
        {"nothing", "", "neither a PNG nor a JPEG"},
        {"a PNG 2000 pixels wide", PngBytes(Pixels::Filled(2000, 10, 0, 0, 255)), "2000 x 10"},
        {"a JPEG 1025 pixels high", JpegBytes(Pixels::Filled(8, 1025, 0, 0, 255)), "8 x 1025"},
        {"more than 2 MiB", oversized, "larger than 2 MiB"},
        {"a truncated PNG", truncated, "does not decode"},
        {"a PNG signature and nothing more", png.substr(0, 8), "does not decode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new log per case, so the count of one error line below belongs to this case alone.
        Log log;
        log.SetEcho(false);
        EXPECT_EQ(Sprite::Decode(c.bytes, "promo/icon-3", log), nullptr);
        std::vector<std::string> errors = Errors(log);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("promo/icon-3"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.because), std::string::npos) << errors[0];
    }
}

TEST(SpriteTest, APictureAtTheSideLimitIsAccepted) {
    Log log;
    log.SetEcho(false);
    // The limit is inclusive: a side of exactly kMaxSide passes. A height of 1 keeps the picture
    // small.
    std::shared_ptr<const Sprite> sprite = Sprite::Decode(PngBytes(Pixels::Filled(Sprite::kMaxSide, 1, 0, 0, 0)), "wide.png", log);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->width(), Sprite::kMaxSide);
}

TEST(SpriteTest, LoadReadsAFileAndRefusesWhatCannotBeReadNamingIt) {
    TempDir dir;
    Log log;
    log.SetEcho(false);
    Pixels picture = Checker();
    WriteFile(dir / "checker.png", PngBytes(picture));
    std::shared_ptr<const Sprite> sprite = Sprite::Load(dir / "checker.png", log);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->rgba(), picture.rgba);

    std::string oversized = PngBytes(picture);
    // Pads a picture that would decode to 3 MiB, past the 2 MiB limit.
    oversized.resize(3 * 1024 * 1024, '\0');
    WriteFile(dir / "huge.png", oversized);
    struct Case {
        std::filesystem::path file;
        const char* because;
    };
    // The second case is the directory itself: it exists, but cannot be read as a file, and must
    // give the same reason as a missing one.
    for (const Case& c : {Case{dir / "missing.png", "cannot be read"}, Case{dir.path(), "cannot be read"},
                          Case{dir / "huge.png", "larger than 2 MiB"}}) {
        SCOPED_TRACE(c.file.string());
        Log refusals;
        refusals.SetEcho(false);
        EXPECT_EQ(Sprite::Load(c.file, refusals), nullptr);
        std::vector<std::string> errors = Errors(refusals);
        ASSERT_EQ(errors.size(), 1u);
        // Load has no separate name argument, so the message must carry the path it was given.
        EXPECT_NE(errors[0].find(c.file.string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.because), std::string::npos) << errors[0];
    }
}

}  // namespace
