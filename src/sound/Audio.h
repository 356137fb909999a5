#pragma once

#include "platform/AudioClip.h"
#include "platform/WeakRef.h"

class AudioSource;
class SceneNode;

// The three groups of the sound manager.
enum class AudioType { Music = 0, Sound = 1, UISound = 2 };

// One playing or finished clip of the sound manager: its volume fades, its group, and the audio
// source made for it (which may be gone while the record lives on).
class Audio {
public:
    // Creates the record with a new source on sourceTransform's node (the manager's node when
    // null) and starts it at volume 0, fading up to `volume`.
    Audio(AudioType type, AudioClipRef clip, bool loop, bool persist, float volume, float fadeInValue,
          float fadeOutValue, SceneNode* sourceTransform);

    void Play();  // back to the volume asked for at creation
    void Play(float volume);
    void Stop();  // fades to 0, then the source stops
    void Pause();
    void Resume();
    void SetVolume(float volume, float fadeSeconds, float startVolume);
    void SetVolume(float volume, float fadeSeconds);
    void SetVolume(float volume);
    void Set3DMaxDistance(float max);
    void Set3DMinDistance(float min);
    void Set3DDistances(float min, float max);
    // The per-frame step: fade, apply the global factors, follow the source.
    void FrameStep();

    // The source's clip while it exists, else the clip given at creation.
    AudioClipRef clip() const;

    // Fields, in the order the manager's records declare them.
    static int audioCounter;  // next id; ids are never reused
    float volume = 0;
    float targetVolume = 0;
    float initTargetVolume = 0;
    float tempFadeSeconds = -1;
    float fadeInterpolater = 0;
    float onFadeStartVolume = 0;
    AudioType audioType;
    AudioClipRef initClip;
    WeakRef<SceneNode> sourceTransform;
    int audioID;
    WeakRef<AudioSource> audioSource;
    bool loop;
    bool persist;
    float fadeInSeconds;
    float fadeOutSeconds;
    bool playing = false;
    bool paused = false;
    bool stopping = false;
    bool activated = false;

private:
    void CreateSource();
    float GroupFactor() const;
};
