#include "frontend/SdlAudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "frontend/VorbisStream.h"
#include "platform/AudioClip.h"
#include "platform/Log.h"

namespace {

// Bursts of letter ticks and clicks need more than SDL_mixer's default 8 channels.
constexpr int kInitialChannels = 32;
// The device buffer, in frames; a streamed clip is decoded in reads of this size, as SDL_mixer's
// own decoders read, so that its samples are those of a whole decode.
constexpr int kDeviceFrames = 1024;
// The streamed voices' chunk of silence, in frames: short, as a clip that does not loop plays it
// over as often as the clip needs and may overrun its end by up to this much silence.
constexpr int kCarrierFrames = 1024;

// Whether the machine has no way to play sound at all: no sound card, no sound server, and no
// driver asked for. Trying SDL's drivers there costs a tenth of a second at start-up (its ALSA
// driver waits for its device-watching thread when it shuts down after failing), so the game
// goes to the dummy driver at once. Anything less certain is left to SDL to try.
bool NoSoundAnywhere() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (set("SDL_AUDIODRIVER") || set("PULSE_SERVER") || set("PIPEWIRE_REMOTE") || set("JACK_DEFAULT_SERVER")) return false;
    std::error_code error;
    if (std::filesystem::exists("/dev/snd", error)) return false;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        std::filesystem::path dir(runtime);
        if (std::filesystem::exists(dir / "pulse" / "native", error) || std::filesystem::exists(dir / "pipewire-0", error)) return false;
    }
    return true;
}

bool OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, kDeviceFrames) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

// The mixer's effect that writes a streamed clip over its channel's silence; it runs on the
// mixer's thread (or under its lock), and only while the channel plays and is not paused.
void WriteStream(int, void* stream, int len, void* udata) {
    static_cast<VorbisStream*>(udata)->Fill(static_cast<std::uint8_t*>(stream), len);
}

// Called by the mixer when the channel stops: halted, played out, or closed with the device.
void FreeStream(int, void* udata) { delete static_cast<VorbisStream*>(udata); }

// SDL_mixer marks a channel paused by storing the tick count at which the pause began
// (SDL_GetTicks(), milliseconds since SDL started its clock), and reads 0 as "not paused". A
// pause asked for in the first millisecond of SDL's clock (as the game starts its music while
// the audio device has only just opened) or in the millisecond the 32-bit count wraps, every
// 49.7 days, would not take, and the channel would play on. So a pause that did not take is
// asked for again once the count has moved on, which is at most a millisecond later; a channel
// that stops meanwhile needs no pause.
void PauseChannel(int channel) {
    Mix_Pause(channel);
    while (Mix_Playing(channel) && !Mix_Paused(channel)) {
        SDL_Delay(1);
        Mix_Pause(channel);
    }
}

}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(Log& log, double streamFromSeconds) {
    if (NoSoundAnywhere()) {
        log.Info("Audio: no sound device (no sound card nor sound server); playing on silently");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (!OpenDevice()) {
            log.Error(std::string("Audio: cannot open even the dummy driver: ") + SDL_GetError());
            return nullptr;
        }
    } else if (!OpenDevice()) {
        log.Info(std::string("Audio: no sound device (") + SDL_GetError() + "); playing on silently");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (!OpenDevice()) {
            log.Error(std::string("Audio: cannot open even the dummy driver: ") + SDL_GetError());
            return nullptr;
        }
    }
    Mix_Init(MIX_INIT_OGG);
    std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput(log, streamFromSeconds));
    output->channels_ = Mix_AllocateChannels(kInitialChannels);
    output->channelVoice_.assign(static_cast<std::size_t>(output->channels_), -1);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    output->silence_.assign(static_cast<std::size_t>(kCarrierFrames * channels * SDL_AUDIO_BITSIZE(format) / 8), 0);
    if (SDL_AUDIO_ISUNSIGNED(format)) std::fill(output->silence_.begin(), output->silence_.end(), 0x80);
    output->carrier_ = Mix_QuickLoad_RAW(output->silence_.data(), static_cast<Uint32>(output->silence_.size()));
    return output;
}

SdlAudioOutput::~SdlAudioOutput() { Close(); }

void SdlAudioOutput::Close() {
    Mix_HaltChannel(-1);  // frees the streams with their channels
    for (auto& [id, chunk] : chunks_) Mix_FreeChunk(chunk);
    chunks_.clear();
    Mix_FreeChunk(carrier_);
    carrier_ = nullptr;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioOutput::ChunkFor(const AudioClip& clip) {
    if (auto it = chunks_.find(clip.id()); it != chunks_.end()) return it->second;
    const auto& bytes = clip.bytes();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) log_.Error("Audio: cannot decode '" + clip.name() + "': " + Mix_GetError());
    chunks_[clip.id()] = chunk;
    return chunk;
}

std::unique_ptr<VorbisStream> SdlAudioOutput::OpenStream(const AudioClip& clip, bool loop) const {
    const auto& bytes = clip.bytes();
    if (!carrier_ || clip.length() < streamFromSeconds_ || bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0) return nullptr;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    return VorbisStream::Open(bytes, loop, {rate, format, channels, kDeviceFrames});
}

int SdlAudioOutput::FreeChannel() {
    for (int pass = 0; pass < 2; ++pass) {
        for (int c = 0; c < channels_; ++c) {
            if (!Mix_Playing(c)) return c;
        }
        if (pass == 0) {
            channels_ = Mix_AllocateChannels(channels_ * 2);
            channelVoice_.resize(static_cast<std::size_t>(channels_), -1);
        }
    }
    return -1;
}

int SdlAudioOutput::StartStreamed(bool loop, std::unique_ptr<VorbisStream> stream) {
    int channel = FreeChannel();
    if (channel < 0) return -1;
    // A clip that does not loop plays the silence over as often as it needs, and once more for
    // what the mixer may take of it before the stream is on; the mixer counts the plays after
    // the first.
    auto carrierBytes = static_cast<std::int64_t>(silence_.size());
    int loops = loop ? -1 : static_cast<int>((stream->expectedBytes() + carrierBytes - 1) / carrierBytes);
    if (Mix_PlayChannel(channel, carrier_, loops) < 0) return -1;
    // Under the global pause the channel is held before the stream is put on it, so that no
    // sample of the clip is mixed before the pause ends; before the stream, it mixed silence.
    if (globallyPaused_) PauseChannel(channel);
    if (Mix_RegisterEffect(channel, WriteStream, FreeStream, stream.get()) == 0) {
        Mix_HaltChannel(channel);
        return -1;
    }
    stream.release();  // the mixer owns it now, and frees it when the channel stops
    return channel;
}

int SdlAudioOutput::Start(const AudioClip& clip, bool loop, float gain) {
    int channel = -1;
    // A clip the stream cannot open is decoded whole, which says why as it always did.
    if (std::unique_ptr<VorbisStream> stream = OpenStream(clip, loop)) {
        channel = StartStreamed(loop, std::move(stream));
    } else if (Mix_Chunk* chunk = ChunkFor(clip)) {
        channel = FreeChannel();
        if (channel >= 0) channel = Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
    } else {
        return -1;
    }
    if (channel < 0) {
        log_.Error(std::string("Audio: no channel for '") + clip.name() + "': " + Mix_GetError());
        return -1;
    }
    int voice = nextVoice_++;
    if (int old = channelVoice_[static_cast<std::size_t>(channel)]; old >= 0) voices_.erase(old);
    channelVoice_[static_cast<std::size_t>(channel)] = voice;
    voices_[voice] = {channel, false};
    SetGain(voice, gain);
    if (globallyPaused_) PauseChannel(channel);
    return voice;
}

int SdlAudioOutput::ChannelOf(int voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? -1 : it->second.channel;
}

void SdlAudioOutput::SetGain(int voice, float gain) {
    int channel = ChannelOf(voice);
    if (channel < 0) return;
    // The mixer's range tops out at MIX_MAX_VOLUME: a gain above 1 plays at full volume.
    int volume = static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    Mix_Volume(channel, volume);
}

int SdlAudioOutput::MixerVolume(int voice) const {
    int channel = ChannelOf(voice);
    return channel < 0 ? -1 : Mix_Volume(channel, -1);
}

bool SdlAudioOutput::ChannelPaused(int voice) const {
    int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Paused(channel) != 0;
}

void SdlAudioOutput::Pause(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.paused = true;
    PauseChannel(it->second.channel);
}

void SdlAudioOutput::Resume(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.paused = false;
    if (!globallyPaused_) Mix_Resume(it->second.channel);
}

void SdlAudioOutput::Stop(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Mix_HaltChannel(it->second.channel);
    channelVoice_[static_cast<std::size_t>(it->second.channel)] = -1;
    voices_.erase(it);
}

void SdlAudioOutput::SetPaused(bool paused) {
    globallyPaused_ = paused;
    for (auto& [voice, v] : voices_) {
        if (paused) {
            PauseChannel(v.channel);
        } else if (!v.paused) {
            Mix_Resume(v.channel);  // a voice its source paused stays paused
        }
    }
}
