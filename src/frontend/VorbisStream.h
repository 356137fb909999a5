#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct _SDL_AudioStream;

// An Ogg Vorbis clip decoded bit by bit into the mixer's format, as the mixer plays it, instead
// of whole before it can start. It decodes as SDL_mixer's own whole decode does (the same
// libvorbisfile reads of the same size, the same SDL_AudioStream conversion, flushed at the
// end), so the samples are the same to the bit; for a stream of one link, as the game's are
// (SDL_mixer also follows a change of rate between chained links, which this does not). A
// looping stream starts again from the first sample after the last, as a looping chunk does;
// one that does not loop gives silence after its end. Not thread-safe: one thread at a time
// (the mixer's, under its lock).
class VorbisStream {
public:
    // The mixer's output: rate in Hz, SDL audio format, channels, and the frames of its device
    // buffer (SDL_mixer's decoders read a buffer's worth at a time).
    struct Format {
        int rate, format, channels, deviceFrames;
    };

    // Null when the bytes are not an Ogg Vorbis stream libvorbisfile can open.
    static std::unique_ptr<VorbisStream> Open(std::vector<std::uint8_t> bytes, bool loop, const Format& out);
    ~VorbisStream();
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    // Writes the next `len` bytes of the clip in the mixer's format.
    void Fill(std::uint8_t* out, int len);
    // Whether a stream that does not loop has given its last sample.
    bool finished() const { return finished_; }
    // About how many bytes the whole clip takes in the mixer's format, rounded up.
    std::int64_t expectedBytes() const { return expectedBytes_; }
    // Streams alive in the process, for tests that check every one is freed.
    static int Live();

private:
    struct Decoder;
    VorbisStream(std::vector<std::uint8_t> bytes, bool loop, const Format& out);
    bool Restart();
    // Decodes one read into the converter; false at the end of the clip or on an error.
    bool Decode();

    std::vector<std::uint8_t> bytes_;
    bool loop_;
    Format out_;
    std::unique_ptr<Decoder> decoder_;
    _SDL_AudioStream* convert_ = nullptr;
    std::vector<char> read_;
    bool flushed_ = false;   // the decoder reached the end and the converter gave out its tail
    bool finished_ = false;
    std::int64_t expectedBytes_ = 0;
    std::int64_t passBytes_ = 0;  // given since the clip last started: a pass of nothing ends a loop
};
