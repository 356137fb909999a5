#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/AudioOutput.h"

class Log;
class VorbisStream;
struct Mix_Chunk;

// Sound through SDL_mixer: one mixer channel per voice, channels added as bursts need them.
// Without a sound card SDL's dummy driver is used (with a log line), so the game plays on
// silently with the same channel behaviour.
//
// Short clips are decoded whole once and shared by all their voices. A long Ogg Vorbis clip (the
// music) is streamed instead: its voice plays a looping chunk of silence on its channel at once,
// and an effect on that channel writes the clip's samples over it as a VorbisStream decodes
// them on the mixer's thread. The channel's volume, pause and halt apply as to any chunk; the
// stream is freed when its channel stops, however it stops.
class SdlAudioOutput final : public AudioOutput {
public:
    // Opens the audio device, falling back to the dummy driver; null (and a log line) when even
    // that fails.
    // Ogg Vorbis clips at least `streamFromSeconds` long are streamed.
    static std::unique_ptr<SdlAudioOutput> Open(Log& log, double streamFromSeconds = kStreamFromSeconds);
    ~SdlAudioOutput() override;

    int Start(const AudioClip& clip, bool loop, float gain) override;
    void SetGain(int voice, float gain) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void Stop(int voice) override;
    void SetPaused(bool paused) override;

    // For tests: the mixer channel of a voice (-1 when it has none), and its mixer volume.
    int ChannelOf(int voice) const;
    int MixerVolume(int voice) const;
    bool ChannelPaused(int voice) const;
    int channelCount() const { return channels_; }

private:
    // Decoding a clip whole takes about 1.7 ms a second of sound here and holds 176 kB a second;
    // the game's effects last under 4 s, are started in bursts and are best decoded once, while
    // its two musics (24 and 32 s) would stall the frame that starts them by 40 to 55 ms.
    static constexpr double kStreamFromSeconds = 8;

    SdlAudioOutput(Log& log, double streamFromSeconds) : log_(log), streamFromSeconds_(streamFromSeconds) {}
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    // A stream for a long Ogg Vorbis clip; null for a clip decoded whole (short, WAV, or one
    // libvorbisfile cannot open).
    std::unique_ptr<VorbisStream> OpenStream(const AudioClip& clip, bool loop) const;
    // A channel playing nothing, with more channels made when all are taken; -1 when none.
    int FreeChannel();
    // The channel a stream plays on, or -1 (with the mixer's error) when it cannot play.
    int StartStreamed(bool loop, std::unique_ptr<VorbisStream> stream);
    void Close();

    struct Voice {
        int channel;
        bool paused;  // by the source, apart from the global pause
    };

    Log& log_;
    double streamFromSeconds_;
    int channels_ = 0;
    bool globallyPaused_ = false;
    int nextVoice_ = 0;
    std::unordered_map<int, Voice> voices_;
    std::vector<int> channelVoice_;  // which voice owns each channel (-1 none): channels are reused
    std::unordered_map<std::uint64_t, Mix_Chunk*> chunks_;  // decoded clips by clip id
    std::vector<std::uint8_t> silence_;  // the streamed voices' carrier, in the mixer's format
    Mix_Chunk* carrier_ = nullptr;
};
