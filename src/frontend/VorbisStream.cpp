#include "frontend/VorbisStream.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

std::atomic<int> live{0};

// libvorbisfile reads the clip's bytes in memory through these, seekable as SDL_mixer's RWops
// are, so that it opens the stream the same way (seekable streams are scanned for their links).
struct MemoryReader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
};

std::size_t Read(void* into, std::size_t size, std::size_t count, void* source) {
    auto* r = static_cast<MemoryReader*>(source);
    if (size == 0) return 0;
    std::size_t n = std::min(count, (r->size - r->at) / size);
    if (n == 0) return 0;  // an empty clip has no bytes to copy from
    std::memcpy(into, r->data + r->at, n * size);
    r->at += n * size;
    return n;
}

int Seek(void* source, ogg_int64_t offset, int whence) {
    auto* r = static_cast<MemoryReader*>(source);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r->at) : static_cast<ogg_int64_t>(r->size);
    ogg_int64_t to = base + offset;
    if (to < 0 || to > static_cast<ogg_int64_t>(r->size)) return -1;
    r->at = static_cast<std::size_t>(to);
    return 0;
}

long Tell(void* source) { return static_cast<long>(static_cast<MemoryReader*>(source)->at); }

}  // namespace

struct VorbisStream::Decoder {
    MemoryReader reader;
    OggVorbis_File file;
    int section = -1;
};

int VorbisStream::Live() { return live.load(); }

VorbisStream::VorbisStream(std::vector<std::uint8_t> bytes, bool loop, const Format& out)
    : bytes_(std::move(bytes)), loop_(loop), out_(out) {
    ++live;
}

VorbisStream::~VorbisStream() {
    if (decoder_) ov_clear(&decoder_->file);
    if (convert_) SDL_FreeAudioStream(convert_);
    --live;
}

std::unique_ptr<VorbisStream> VorbisStream::Open(std::vector<std::uint8_t> bytes, bool loop, const Format& out) {
    std::unique_ptr<VorbisStream> stream(new VorbisStream(std::move(bytes), loop, out));
    if (!stream->Restart()) return nullptr;
    const vorbis_info* info = ov_info(&stream->decoder_->file, -1);
    ogg_int64_t frames = ov_pcm_total(&stream->decoder_->file, -1);
    if (frames > 0) {
        // Resampling changes the count by a few frames at most; the margin keeps the estimate above it.
        constexpr std::int64_t kMarginFrames = 64;
        std::int64_t outFrames = (frames * out.rate + info->rate - 1) / info->rate + kMarginFrames;
        stream->expectedBytes_ = outFrames * out.channels * SDL_AUDIO_BITSIZE(out.format) / 8;
    }
    return stream;
}

// Each pass opens the clip afresh and seeks to its start, as SDL_mixer's decoder does before it
// plays, with a fresh converter: every pass gives the same samples as the first.
bool VorbisStream::Restart() {
    if (decoder_) ov_clear(&decoder_->file);
    if (convert_) SDL_FreeAudioStream(convert_);
    convert_ = nullptr;
    decoder_ = std::make_unique<Decoder>();
    decoder_->reader = {bytes_.data(), bytes_.size()};
    ov_callbacks callbacks{Read, Seek, nullptr, Tell};
    if (ov_open_callbacks(&decoder_->reader, &decoder_->file, nullptr, 0, callbacks) < 0) {
        decoder_.reset();  // ov_open_callbacks clears a file it could not open
        return false;
    }
    const vorbis_info* info = ov_info(&decoder_->file, -1);
    if (!info || ov_time_seek(&decoder_->file, 0.0) < 0) return false;
    convert_ = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(info->channels), static_cast<int>(info->rate),
                                  static_cast<SDL_AudioFormat>(out_.format), static_cast<Uint8>(out_.channels), out_.rate);
    if (!convert_) return false;
    read_.assign(static_cast<std::size_t>(out_.deviceFrames) * sizeof(Sint16) * static_cast<std::size_t>(info->channels), 0);
    flushed_ = false;
    passBytes_ = 0;
    return true;
}

bool VorbisStream::Decode() {
    long amount = ov_read(&decoder_->file, read_.data(), static_cast<int>(read_.size()), SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1,
                          &decoder_->section);
    // The end, or a damaged stream, which ends where it breaks as SDL_mixer's whole decode does.
    if (amount <= 0) return false;
    return SDL_AudioStreamPut(convert_, read_.data(), static_cast<int>(amount)) == 0;
}

void VorbisStream::Fill(std::uint8_t* out, int len) {
    while (len > 0) {
        if (finished_ || !convert_) {
            std::memset(out, 0, static_cast<std::size_t>(len));
            return;
        }
        int got = SDL_AudioStreamGet(convert_, out, len);
        if (got > 0) {
            out += got;
            len -= got;
            passBytes_ += got;
            continue;
        }
        if (!flushed_) {
            if (!Decode()) {
                SDL_AudioStreamFlush(convert_);
                flushed_ = true;
            }
            continue;
        }
        // The pass is over: a looping clip starts again, unless it gave nothing (it would give
        // nothing again).
        if (!loop_ || passBytes_ == 0 || !Restart()) finished_ = true;
    }
}
