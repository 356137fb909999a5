/*
 * Plays one clip through an audio source of its own and moves its volume in linear fades. Play,
 * Stop and SetVolume set a target and the point the fade starts from; FrameStep, called each frame
 * by the sound manager, does the moving, scales the result by the group and master factors and
 * finishes a stop. The source is held weakly and may vanish while the record lives on, so methods
 * check for it, and Play makes a new one.
 */
#include "sound/Audio.h"

#include <algorithm>

#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "sound/SoundManager.h"

int Audio::audioCounter = 0;

Audio::Audio(AudioType type, AudioClipRef clip, bool loop_, bool persist_, float volume_, float fadeInValue,
             float fadeOutValue, SceneNode* source)
    : targetVolume(volume_),
      initTargetVolume(volume_),
      audioType(type),
      initClip(std::move(clip)),
      sourceTransform(source ? source : &SoundManager::gameObject()),
      audioID(audioCounter),
      loop(loop_),
      persist(persist_),
      fadeInSeconds(fadeInValue),
      fadeOutSeconds(fadeOutValue) {
    // Holds at the top of the range, as signed overflow would be undefined.
    if (audioCounter < INT32_MAX) ++audioCounter;
    CreateSource();
    Play();
}

void Audio::CreateSource() {
    // A source whose node has gone (its scene was unloaded) comes back on the manager's node.
    SceneNode* node = sourceTransform ? sourceTransform.get() : &SoundManager::gameObject();
    AudioSource& source = node->AddComponent<AudioSource>();
    source.clip = initClip;
    source.loop = loop;
    // Silent until the next FrameStep works out the real volume.
    source.volume = 0;
    if (node != &SoundManager::gameObject()) source.spatialBlend = 1.0f;
    audioSource = &source;
}

AudioClipRef Audio::clip() const { return audioSource ? audioSource->clip : initClip; }

void Audio::Play() { Play(initTargetVolume); }

void Audio::Play(float v) {
    if (!audioSource) CreateSource();
    audioSource->Play();
    playing = true;
    fadeInterpolater = 0;
    // The fade starts from the current volume, so playing again in mid-fade makes no jump.
    onFadeStartVolume = volume;
    targetVolume = v;
}

void Audio::Stop() {
    fadeInterpolater = 0;
    onFadeStartVolume = volume;
    targetVolume = 0;
    stopping = true;
}

void Audio::Pause() {
    // A finished record has no source; marked as paused, it would escape the manager's clean-up.
    if (!audioSource) return;
    audioSource->Pause();
    paused = true;
}

void Audio::Resume() {
    if (audioSource) audioSource->UnPause();
    paused = false;
}

void Audio::SetVolume(float v, float fadeSeconds, float startVolume) {
    targetVolume = std::clamp(v, 0.0f, 1.0f);
    tempFadeSeconds = fadeSeconds;
    fadeInterpolater = 0;
    onFadeStartVolume = startVolume;
}

void Audio::SetVolume(float v, float fadeSeconds) { SetVolume(v, fadeSeconds, volume); }

void Audio::SetVolume(float v) { SetVolume(v, v > targetVolume ? fadeInSeconds : fadeOutSeconds, volume); }

void Audio::Set3DMaxDistance(float max) {
    if (audioSource) audioSource->maxDistance = max;
}

void Audio::Set3DMinDistance(float min) {
    if (audioSource) audioSource->minDistance = min;
}

void Audio::Set3DDistances(float min, float max) {
    Set3DMinDistance(min);
    Set3DMaxDistance(max);
}

float Audio::GroupFactor() const {
    switch (audioType) {
        case AudioType::Music:
            return SoundManager::musicVol;
        case AudioType::Sound:
            return SoundManager::soundsVol;
        case AudioType::UISound:
            return SoundManager::UISoundsVol;
    }
    return 1;
}

void Audio::FrameStep() {
    AudioSource* source = audioSource.get();
    if (!source) return;
    activated = true;
    if (volume == targetVolume) {
        tempFadeSeconds = -1;
    } else {
        fadeInterpolater += static_cast<float>(source->engine().time().deltaTime());
        // -1 means that no fade time was set through SetVolume, so the record's own times apply.
        // Going from 0 to 0.5 with a 1 s fade-in, 0.25 s gives a share of 0.25 and a volume of
        // 0.125.
        float duration = tempFadeSeconds != -1 ? tempFadeSeconds : volume <= targetVolume ? fadeInSeconds : fadeOutSeconds;
        // A duration of 0 counts as complete, which avoids the division and ends the change in one
        // step.
        float share = duration > 0 ? std::clamp(fadeInterpolater / duration, 0.0f, 1.0f) : 1.0f;
        // The end of a change lands on the target exactly, so that "at 0" and "at its volume" hold.
        volume = share >= 1 ? targetVolume : onFadeStartVolume + (targetVolume - onFadeStartVolume) * share;
    }
    source->volume = volume * GroupFactor() * SoundManager::vol;
    if (volume == 0 && stopping) {
        source->Stop();
        stopping = false;
        playing = false;
        paused = false;
    }
    // Shows the manager a clip that ended by itself, so that it can destroy the source.
    if (source->isPlaying() != playing) playing = source->isPlaying();
}
