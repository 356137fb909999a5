#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioClip.h"
#include "platform/AudioOutput.h"

class AudioListener;
class AudioSource;
class Log;

// The engine's sound: the sources of the scenes, the listener's master volume, the global pause,
// the clips loaded from assets, and the output they play on (silent until a front end sets one).
class AudioSystem {
public:
    AudioSystem(Log& log, std::filesystem::path assets);
    ~AudioSystem();

    // The listener's master volume, 0..1, over every source.
    float listenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float volume);
    // The global pause: all output is silent and play positions stand still until it is cleared,
    // including for sources started while it is set.
    bool paused() const { return paused_; }
    void SetPaused(bool paused);

    // A clip from the assets folder ("sounds/click.ogg"), loaded once. A clip that cannot be
    // loaded gives an error line naming the file and null: whoever plays it plays nothing.
    AudioClipRef LoadClip(const std::string& relativePath);

    void SetOutput(std::unique_ptr<AudioOutput> output);
    AudioOutput& output() { return *output_; }
    const std::vector<AudioSource*>& sources() const { return sources_; }

    // The frame's steps: advance the play positions (start of frame), send gains (end of frame).
    void Advance(double unscaledStep);
    void Flush();

private:
    friend class AudioSource;
    friend class AudioListener;

    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    float GainOf(const AudioSource& source) const;

    Log& log_;
    std::filesystem::path assets_;
    std::unique_ptr<AudioOutput> output_;
    std::vector<AudioSource*> sources_;
    AudioListener* listener_ = nullptr;
    std::map<std::string, AudioClipRef> clips_;
    float listenerVolume_ = 1;
    bool paused_ = false;
};
