#pragma once

// The decoding of one PNG or JPEG picture into 8-bit RGBA pixels, bounded before and during the
// work: what the header declares is checked before a pixel is decoded, and the decoders' own
// effort (scans, chunks, memory, time) is counted while they run, so that no file inside the
// size caps can cost minutes or gigabytes. Pure: it logs nothing and touches no engine, so that
// it can run on the picture decoder's thread (PictureDecoder) and in the fuzz harness.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Sprite.h"

namespace detail {

struct PictureLimits {
    std::size_t maxFileBytes = Sprite::kMaxFileBytes;
    int maxSide = Sprite::kMaxSide;  // pixels, from the header, before anything is decoded
    // A progressive JPEG decodes every block again for each scan. libjpeg's own progressive
    // encoder writes 10, tuned encoders a few dozen; past this many a file is only a way to
    // make the decoder spin.
    int maxJpegScans = 100;
    // Chunks of any kind in a PNG: encoders split the pixel data into chunks of 8 KiB or more,
    // so a 2 MiB icon needs a few hundred.
    int maxPngChunks = 4096;
    // The decoding library's own memory at any one time, beyond the finished pixels (at most
    // 4 MiB): a 1024 x 1024 progressive JPEG keeps all its coefficients, 8 MiB for four colours.
    std::size_t maxWorkingBytes = 64 * 1024 * 1024;
    // Processor time of the decoding thread, in seconds; a 1024 x 1024 icon takes about 20 ms.
    double maxSeconds = 2;
};

struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
    // Empty when the picture decoded; else why not, worded to follow the picture's name:
    // "is larger than 2 MiB", "is 2000 x 10 pixels, more than 1024 on a side".
    std::string refusal;
    bool ok() const { return refusal.empty(); }
};

// Decodes PNG or JPEG bytes, told apart by their first bytes. `cancelled`, when given, is read
// as the work goes: once it holds, the decode stops within a row or a scan.
DecodedPicture DecodePicture(std::string_view bytes, const PictureLimits& limits,
                             const std::atomic<bool>* cancelled = nullptr);

// --- Shared by the two formats' decoders ---------------------------------------------------

// What a decode may still spend: a deadline on the thread's processor clock, the caller's
// cancellation and a count of the library's memory.
class DecodeBudget {
public:
    DecodeBudget(const PictureLimits& limits, const std::atomic<bool>* cancelled);

    // Why the work must stop now (out of time, cancelled), or empty to go on.
    std::string Exhausted() const;
    // Counts an allocation of the library's; false, with nothing counted, when it would pass
    // the limit.
    bool Take(std::size_t bytes);
    void Give(std::size_t bytes) { inUse_ -= bytes; }
    std::string OverMemory() const;

    const PictureLimits& limits;

private:
    const std::atomic<bool>* cancelled_;
    double deadline_;  // seconds on the thread's processor clock
    std::size_t inUse_ = 0;
};

DecodedPicture DecodePng(std::string_view bytes, DecodeBudget& budget);
DecodedPicture DecodeJpeg(std::string_view bytes, DecodeBudget& budget);
// The refusal of a header that declares too many pixels, in the words of both decoders.
std::string SideRefusal(long width, long height, int maxSide);

}  // namespace detail
