// PNG through libpng, with its limits set and its chunks and memory counted.
//
// What bounds the work:
// - the header: IHDR's width and height are read from the bytes before libpng starts, and
//   libpng's own user limits refuse the same;
// - the chunks: at most PictureLimits::maxPngChunks of them, counted before decoding; every
//   ancillary chunk but tRNS (text, profiles, gamma, ...) is skipped unread, never inflated, as
//   the game shows none of them; libpng stores no more than a few;
// - the decompressed bytes: before libpng starts, the pixel data is inflated into a small
//   buffer and counted, and data that goes on beyond what the rows need (a stream of compressed
//   zeros that inflates to gigabytes) is refused as soon as it passes that; libpng then inflates
//   a row at a time, and any of its "benign" errors is an error;
// - the memory: every allocation of libpng's passes through DecodeBudget;
// - the time: the budget is checked before each row and each read of the file.
//
// libpng reports errors by longjmp. Nothing with a destructor is alive in the functions that
// libpng calls back, nor in ReadPng between its setjmp and a call into libpng.

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "platform/detail/PictureCodec.h"

namespace detail {

namespace {

constexpr png_uint_32 kMaxStoredChunks = 8;
// Each allocation carries its size in front of it, for the count when it is freed.
constexpr std::size_t kSizeHeader = alignof(std::max_align_t);

struct PngReading {
    PngReading(std::string_view bytes, DecodeBudget& budget) : bytes(bytes), budget(budget) {}

    std::string_view bytes;
    std::size_t offset = 0;
    DecodeBudget& budget;
    std::string refusal;  // the first reason to stop; kept over libpng's message that follows
    DecodedPicture picture;
    std::vector<png_bytep> rows;
};

std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The bytes of filtered rows that a picture's pixel data must inflate to: each row (of each
// pass, when interlaced) is a filter byte and its pixels.
std::uint64_t RawImageBytes(std::uint64_t width, std::uint64_t height, int bitsPerPixel, bool interlaced) {
    auto rows = [&](std::uint64_t w, std::uint64_t h) { return w && h ? h * (1 + (w * bitsPerPixel + 7) / 8) : 0; };
    if (!interlaced) return rows(width, height);
    // Adam7: where each of the seven passes starts and how far apart its pixels are.
    constexpr int kPass[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::uint64_t total = 0;
    for (const auto& [x0, y0, dx, dy] : kPass) {
        total += rows(width > std::uint64_t(x0) ? (width - x0 + dx - 1) / dx : 0, height > std::uint64_t(y0) ? (height - y0 + dy - 1) / dy : 0);
    }
    return total;
}

int BitsPerPixel(int colourType, int depth) {
    switch (colourType) {
        case 0: return depth;          // grey
        case 2: return 3 * depth;      // RGB
        case 3: return depth;          // palette index
        case 4: return 2 * depth;      // grey and alpha
        case 6: return 4 * depth;      // RGBA
        default: return 0;             // libpng refuses it
    }
}

// Inflates the pixel data (every IDAT chunk's, in order) into a small buffer, counting, and
// stops as soon as it passes what the rows need. libpng itself, once it has the last row,
// inflates whatever follows to its end before it complains, which for a stream of compressed
// zeros is gigabytes of work. A stream that does not inflate is left to libpng to report.
std::string CheckPixelData(std::string_view bytes, const std::vector<std::pair<std::size_t, std::uint32_t>>& idat,
                           std::uint64_t needed, DecodeBudget& budget) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return {};
    unsigned char sink[32 * 1024];
    std::uint64_t inflated = 0;
    std::string refusal;
    int result = Z_OK;
    for (std::size_t i = 0; i < idat.size() && result == Z_OK && refusal.empty(); ++i) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + idat[i].first));
        stream.avail_in = idat[i].second;
        while (stream.avail_in > 0 && result == Z_OK) {
            stream.next_out = sink;
            stream.avail_out = sizeof sink;
            result = inflate(&stream, Z_NO_FLUSH);
            inflated += sizeof sink - stream.avail_out;
            if (inflated > needed) {
                refusal = "holds pixel data that inflates to more than the " + std::to_string(needed) + " bytes its pixels need";
                break;
            }
            if (result == Z_BUF_ERROR) result = Z_OK;  // no progress possible without more input
            if (std::string why = budget.Exhausted(); !why.empty()) {
                refusal = why;
                break;
            }
        }
    }
    inflateEnd(&stream);
    return refusal;
}

// What the bytes alone tell before libpng starts: the header's size, the number of chunks and
// how much the pixel data inflates to. A file too broken to walk is left to libpng, which says
// what is wrong with it.
std::string CheckStructure(std::string_view bytes, DecodeBudget& budget) {
    const PictureLimits& limits = budget.limits;
    const bool hasHeader = bytes.size() >= 33 && BigEndian32(bytes, 8) == 13 && bytes.substr(12, 4) == "IHDR";
    if (hasHeader) {
        const long width = BigEndian32(bytes, 16), height = BigEndian32(bytes, 20);
        if (width > limits.maxSide || height > limits.maxSide) return SideRefusal(width, height, limits.maxSide);
    }
    int chunks = 0;
    std::vector<std::pair<std::size_t, std::uint32_t>> idat;  // where each IDAT's data starts, and its length
    for (std::size_t at = 8; at + 8 <= bytes.size();) {
        if (++chunks > limits.maxPngChunks) return "is a PNG of more than " + std::to_string(limits.maxPngChunks) + " chunks";
        const std::uint32_t length = BigEndian32(bytes, at);
        const std::string_view type = bytes.substr(at + 4, 4);
        if (type == "IEND" || length > PNG_UINT_31_MAX || at + 12 + std::size_t{length} > bytes.size()) break;
        if (type == "IDAT") idat.emplace_back(at + 8, length);
        at += 12 + std::size_t{length};
    }
    const int bitsPerPixel = hasHeader ? BitsPerPixel(static_cast<unsigned char>(bytes[25]), static_cast<unsigned char>(bytes[24])) : 0;
    if (bitsPerPixel == 0) return {};
    return CheckPixelData(bytes, idat, RawImageBytes(BigEndian32(bytes, 16), BigEndian32(bytes, 20), bitsPerPixel, bytes[28] == 1), budget);
}

void Stop(PngReading& reading, const std::string& why) {
    if (reading.refusal.empty()) reading.refusal = why;
}

// Sets the refusal when the time is up or the caller no longer wants the picture.
bool OutOfBudget(PngReading& reading) {
    std::string why = reading.budget.Exhausted();
    if (why.empty()) return false;
    Stop(reading, why);
    return true;
}

void OnError(png_structp png, png_const_charp message) {
    auto* reading = static_cast<PngReading*>(png_get_error_ptr(png));
    if (reading->refusal.empty()) reading->refusal = std::string("does not decode (") + message + ")";
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void Read(png_structp png, png_bytep out, std::size_t length) {
    auto* reading = static_cast<PngReading*>(png_get_io_ptr(png));
    if (OutOfBudget(*reading)) png_error(png, "out of budget");
    if (length > reading->bytes.size() - reading->offset) png_error(png, "the file ends early");
    std::memcpy(out, reading->bytes.data() + reading->offset, length);
    reading->offset += length;
}

png_voidp Allocate(png_structp png, png_alloc_size_t size) {
    auto* reading = static_cast<PngReading*>(png_get_mem_ptr(png));
    if (size > PNG_SIZE_MAX - kSizeHeader || !reading->budget.Take(size + kSizeHeader)) {
        Stop(*reading, reading->budget.OverMemory());
        return nullptr;
    }
    auto* block = static_cast<unsigned char*>(std::malloc(size + kSizeHeader));
    if (!block) {
        reading->budget.Give(size + kSizeHeader);
        return nullptr;
    }
    std::memcpy(block, &size, sizeof size);
    return block + kSizeHeader;
}

void Free(png_structp png, png_voidp pointer) {
    if (!pointer) return;
    auto* block = static_cast<unsigned char*>(pointer) - kSizeHeader;
    png_alloc_size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    static_cast<PngReading*>(png_get_mem_ptr(png))->budget.Give(size + kSizeHeader);
    std::free(block);
}

// libpng's part: header, transformations to 8-bit RGBA, then the rows of every pass into
// reading.picture. False when it stopped; reading.refusal says why.
bool ReadPng(PngReading& reading) {
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &reading, OnError, OnWarning, &reading, Allocate, Free);
    if (!png) {
        Stop(reading, reading.budget.OverMemory());
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        Stop(reading, reading.budget.OverMemory());
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    const int maxSide = reading.budget.limits.maxSide;
    png_set_read_fn(png, &reading, Read);
    png_set_user_limits(png, static_cast<png_uint_32>(maxSide), static_cast<png_uint_32>(maxSide));
    png_set_chunk_cache_max(png, kMaxStoredChunks);
    // libpng refuses any chunk longer than this, even one it would skip; what it reads whole
    // (PLTE, tRNS) is at most 1 KiB.
    png_set_chunk_malloc_max(png, reading.budget.limits.maxFileBytes);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_benign_errors(png, 0);
    png_read_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int colourType = png_get_color_type(png, info);
    png_set_expand(png);     // palette to RGB, grey under 8 bits to 8, tRNS to an alpha channel
    png_set_strip_16(png);   // 16 bits to their high 8, as the picture's byte order reads them
    if (!(colourType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    if (!(colourType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    }
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t{width} * 4) png_error(png, "the rows do not come out as RGBA");

    reading.picture.width = static_cast<int>(width);
    reading.picture.height = static_cast<int>(height);
    reading.picture.rgba.resize(std::size_t{width} * height * 4);
    reading.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) reading.rows[y] = reading.picture.rgba.data() + std::size_t{y} * width * 4;
    // Each pass of an interlaced picture fills in more of every row.
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) {
            if (OutOfBudget(reading)) png_error(png, "out of budget");
            png_read_row(png, reading.rows[y], nullptr);
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return reading.refusal.empty();
}

}  // namespace

DecodedPicture DecodePng(std::string_view bytes, DecodeBudget& budget) {
    DecodedPicture refused;
    refused.refusal = CheckStructure(bytes, budget);
    if (!refused.ok()) return refused;
    PngReading reading(bytes, budget);
    if (!ReadPng(reading)) {
        refused.refusal = reading.refusal;
        return refused;
    }
    return std::move(reading.picture);
}

}  // namespace detail
