#pragma once

class AudioClip;

// Where sound goes: a device (src/frontend's SDL_mixer output) or nowhere (headless). The audio
// system tells it what the sources do; a voice is one playing source.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Starts a clip; a voice number, or -1 when it cannot play (logged by the output).
    virtual int Start(const AudioClip& clip, bool loop, float gain) = 0;
    // gain = source volume x listener volume x distance; above 1 is passed on and may clip.
    virtual void SetGain(int voice, float gain) = 0;
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    virtual void Stop(int voice) = 0;
    // The global pause: silences every voice, including those started while it is set.
    virtual void SetPaused(bool paused) = 0;
};

// Headless runs: no device. The audio system still keeps every source's state and play position.
class SilentAudioOutput final : public AudioOutput {
public:
    int Start(const AudioClip&, bool, float) override { return next_++; }
    void SetGain(int, float) override {}
    void Pause(int) override {}
    void Resume(int) override {}
    void Stop(int) override {}
    void SetPaused(bool) override {}

private:
    int next_ = 0;
};
