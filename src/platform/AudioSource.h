#pragma once

#include "platform/AudioClip.h"
#include "platform/Component.h"

// Plays a clip from its node. The play position advances with unscaled time (the time scale
// never slows sound); a clip that does not loop stops being played when it reaches its end.
// Field changes reach the output at the end of the frame.
class AudioSource : public Component {
public:
    AudioClipRef clip;
    bool loop = false;
    float volume = 1;        // above 1 is passed on and may clip
    float spatialBlend = 0;  // 0 plays flat, 1 fades with the distance to the listener
    float minDistance = 1;   // metres within which a spatial source plays at full volume
    float maxDistance = 500; // metres beyond which it fades no more

    // From the start. On an inactive node, or with no clip, nothing plays.
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // Started, not paused, not at its end.
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }
    double time() const { return position_; }  // seconds into the clip
    // What the output is given: volume x listener volume x distance factor.
    float gain() const { return gain_; }

    void Awake() override;
    void OnDisable() override;
    ~AudioSource() override;

private:
    friend class AudioSystem;
    bool playing_ = false;
    bool paused_ = false;
    double position_ = 0;
    float gain_ = 0;
    int voice_ = -1;
    bool registered_ = false;
};

// Marks the node that hears: spatial sources fade with their distance to it (the camera's node).
class AudioListener : public Component {
public:
    void Awake() override;
    ~AudioListener() override;
};
