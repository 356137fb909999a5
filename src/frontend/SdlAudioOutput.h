#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/AudioOutput.h"

class Log;
struct Mix_Chunk;

// Sound through SDL_mixer: one mixer channel per voice, channels added as bursts need them.
// Without a sound card SDL's dummy driver is used (with a log line), so the game plays on
// silently with the same channel behaviour.
class SdlAudioOutput final : public AudioOutput {
public:
    // Opens the audio device, falling back to the dummy driver; null (and a log line) when even
    // that fails.
    static std::unique_ptr<SdlAudioOutput> Open(Log& log);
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
    explicit SdlAudioOutput(Log& log) : log_(log) {}
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    void Close();

    struct Voice {
        int channel;
        bool paused;  // by the source, apart from the global pause
    };

    Log& log_;
    int channels_ = 0;
    bool globallyPaused_ = false;
    int nextVoice_ = 0;
    std::unordered_map<int, Voice> voices_;
    std::vector<int> channelVoice_;  // which voice owns each channel (-1 none): channels are reused
    std::unordered_map<std::uint64_t, Mix_Chunk*> chunks_;  // decoded clips by clip id
};
