/*
 * Builds clips from encoded bytes and works out their length without decoding them. FromFile picks
 * a parser by the leading tags, and the parsers read little-endian fields through helpers that
 * throw when the data is too short. FromSamples goes the other way and writes a WAV file in
 * memory. Both end in the constructor, which hands out the id.
 */
#include "platform/AudioClip.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    if (at + 4 > b.size()) throw std::runtime_error("truncated");
    // Bytes 22 56 00 00 (hex) give 0x5622, which is 22050. The top byte is made unsigned before
    // its shift, because 0x80 or more shifted by 24 does not fit a signed int.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    if (at + 2 > b.size()) throw std::runtime_error("truncated");
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

bool Starts(const std::vector<std::uint8_t>& b, std::size_t at, const char* tag) {
    std::size_t n = std::strlen(tag);
    return at + n <= b.size() && std::memcmp(b.data() + at, tag, n) == 0;
}

double WavLength(const std::vector<std::uint8_t>& b) {
    std::uint32_t rate = 0, bytesPerFrame = 0;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        std::uint32_t size = U32(b, at + 4);
        if (Starts(b, at, "fmt ")) {
            rate = U32(b, at + 12);
            bytesPerFrame = U16(b, at + 20);
        } else if (Starts(b, at, "data")) {
            if (rate == 0 || bytesPerFrame == 0) throw std::runtime_error("WAV data before its format");
            // A data chunk may claim more bytes than the file holds, so only those present count.
            // At 2 bytes per frame and 22050 Hz, 44100 bytes last 1 second; a partial last frame
            // is dropped.
            std::size_t available = std::min<std::size_t>(size, b.size() - at - 8);
            return static_cast<double>(available / bytesPerFrame) / rate;
        }
        // Chunks are padded to an even size: a size of 5 moves on by 14, 8 of header, 5 of data
        // and 1 of padding.
        at += 8 + size + (size & 1);
    }
    throw std::runtime_error("WAV without a data chunk");
}

// Ogg Vorbis: the sample rate is in the identification header of the first page; the last page's
// granule position is the number of samples.
double OggLength(const std::vector<std::uint8_t>& b) {
    // Makes byte 26 readable and keeps the subtraction of 14 below from wrapping.
    if (b.size() < 28) throw std::runtime_error("truncated");
    std::size_t segments = b[26];
    // The segment table, one byte per segment, follows 27 fixed bytes; with one segment the packet
    // starts at 28 and its rate at 40.
    std::size_t packet = 27 + segments;
    if (!Starts(b, packet, "\x01vorbis")) throw std::runtime_error("not an Ogg Vorbis stream");
    std::uint32_t rate = U32(b, packet + 12);
    if (rate == 0) throw std::runtime_error("Ogg Vorbis stream with a sample rate of 0");
    // Searching backwards meets the last page first; the start leaves room for the 14 bytes read
    // from it.
    for (std::size_t at = b.size() - 14; at-- > 0;) {
        if (Starts(b, at, "OggS")) {
            std::uint64_t granule = U32(b, at + 6) | static_cast<std::uint64_t>(U32(b, at + 10)) << 32;
            return static_cast<double>(granule) / rate;
        }
    }
    throw std::runtime_error("Ogg stream without pages");
}

}  // namespace

AudioClip::AudioClip(std::string name, double length, std::vector<std::uint8_t> bytes)
    : name_(std::move(name)), length_(length), bytes_(std::move(bytes)) {
    static std::atomic<std::uint64_t> next{1};
    id_ = next++;
}

std::shared_ptr<const AudioClip> AudioClip::FromFile(std::string name, std::vector<std::uint8_t> bytes) {
    double length;
    if (Starts(bytes, 0, "OggS")) {
        length = OggLength(bytes);
    } else if (Starts(bytes, 0, "RIFF") && Starts(bytes, 8, "WAVE")) {
        length = WavLength(bytes);
    } else {
        throw std::runtime_error("neither Ogg Vorbis nor WAV");
    }
    return std::make_shared<AudioClip>(std::move(name), length, std::move(bytes));
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, const std::vector<float>& samples, int rate) {
    std::vector<std::uint8_t> b;
    b.reserve(44 + samples.size() * 2);
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](std::uint16_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
    };
    std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    tag("RIFF");
    // The RIFF size leaves out its own 8 bytes, hence 36 of the 44 header bytes plus the data.
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(static_cast<std::uint32_t>(rate));
    put32(static_cast<std::uint32_t>(rate * 2));
    put16(2);
    put16(16);
    tag("data");
    put32(dataBytes);
    for (float s : samples) {
        // Without the clamp, a sample of 1.5 would overflow 16 bits and change sign; here it
        // becomes 32767.
        float clamped = std::fmax(-1.0f, std::fmin(1.0f, s));
        put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767))));
    }
    double length = static_cast<double>(samples.size()) / rate;
    return std::make_shared<AudioClip>(std::move(name), length, std::move(b));
}
