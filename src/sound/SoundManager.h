#pragma once

// The game's sound: music, sound effects and interface sounds in three groups of records, with
// fades in game time, a global factor per group, pause and resume, and cleanup at scene loads.
// Everything is static; the one manager component is created on first use and survives loads.
//
//   playing     PlayMusic, PlayBusHorn, PlayBusSong, PlaySound, PlayUISound, PlayConverSationSound
//   finding     GetAudio, GetMusicAudio, GetSoundAudio, GetUISoundAudio
//   stopping    StopAll, StopAllMusic, StopAllSounds, StopAllUISounds
//   pausing     PauseAll, ResumeAll and per group
//   factors     globalVolume, globalMusicVolume, globalSoundsVolume, globalUISoundsVolume

#include <cstddef>
#include <map>

#include "platform/AudioClip.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "sound/Audio.h"

class Scene;

class SoundManager : public Component {
public:
    static SoundManager& instance();
    static SceneNode& gameObject();
    void Init();

    // Music: replaces what plays (the old music fades out over its own fade-out time).
    static int PlayMusic(const AudioClipRef& clip);
    static int PlayMusic(const AudioClipRef& clip, float volume, bool loop, bool persist);
    static int PlayMusic(const AudioClipRef& clip, float volume, bool loop, bool persist, float fadeInSeconds,
                         float fadeOutSeconds);
    static int PlayMusic(const AudioClipRef& clip, float volume, bool loop, bool persist, float fadeInSeconds,
                         float fadeOutSeconds, float currentMusicfadeOutSeconds, SceneNode* sourceTransform);
    // Played once as music: the music it replaces does not come back.
    static int PlayBusHorn(const AudioClipRef& clip, float volume);
    static int PlayBusSong(const AudioClipRef& clip, float volume);
    static int PlaySound(const AudioClipRef& clip);
    static int PlaySound(const AudioClipRef& clip, float volume);
    static int PlaySound(const AudioClipRef& clip, bool loop);
    static int PlaySound(const AudioClipRef& clip, float volume, bool loop, SceneNode* sourceTransform);
    static int PlayUISound(const AudioClipRef& clip);  // at volume 2
    static int PlayUISound(const AudioClipRef& clip, float volume);
    static int PlayConverSationSound(const AudioClipRef& clip);  // a phone-call voice: an interface sound

    // Records by id or by clip; null when none.
    static Audio* GetAudio(int audioID);
    static Audio* GetAudio(const AudioClipRef& audioClip);
    static Audio* GetMusicAudio(int audioID);
    static Audio* GetMusicAudio(const AudioClipRef& audioClip);
    static Audio* GetSoundAudio(int audioID);
    static Audio* GetSoundAudio(const AudioClipRef& audioClip);
    static Audio* GetUISoundAudio(int audioID);
    static Audio* GetUISoundAudio(const AudioClipRef& audioClip);

    static void StopAll();
    static void StopAll(float fadeOutSeconds);
    static void StopAllMusic();
    static void StopAllMusic(float fadeOutSeconds);
    static void StopAllSounds();
    static void StopAllUISounds();
    static void PauseAll();
    static void ResumeAll();
    static void PauseAllMusic();
    static void ResumeAllMusic();
    static void PauseAllSounds();
    static void ResumeAllSounds();
    static void PauseAllUISounds();
    static void ResumeAllUISounds();

    // The global factors; a change reaches every record of the group at the next frame.
    static float globalVolume() { return vol; }
    static void SetGlobalVolume(float v) { vol = v; }
    static float globalMusicVolume() { return musicVol; }
    static void SetGlobalMusicVolume(float v) { musicVol = v; }
    static float globalSoundsVolume() { return soundsVol; }
    static void SetGlobalSoundsVolume(float v) { soundsVol = v; }
    static float globalUISoundsVolume() { return UISoundsVol; }
    static void SetGlobalUISoundsVolume(float v) { UISoundsVol = v; }

    // A sound that has finished (its source gone, and not paused) keeps its record for a while,
    // so that whoever played it can still find it by id or clip, or play it again; of those, each
    // group keeps the latest this many and drops the older ones, so that a long run in one scene
    // (free roam never loads another) does not gather records without end. A paused sound is not
    // finished: it keeps its record and its source for as long as it stays paused.
    static constexpr std::size_t kKeptFinished = 32;

    // Steps.
    void Awake() override;
    void Update() override;  // every record's step; finished ones lose their source
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    // Static state, in declaration order.
    static SoundManager* _instance;
    static float vol;
    static float musicVol;
    static float soundsVol;
    static float UISoundsVol;
    static std::map<int, Audio> musicAudio;
    static std::map<int, Audio> soundsAudio;
    static std::map<int, Audio> UISoundsAudio;
    static bool initialized;
    static bool ignoreDuplicateMusic;
    static bool ignoreDuplicateSounds;
    static bool ignoreDuplicateUISounds;

    // Back to the state of a fresh process (each Engine starts one).
    static void ResetState();

private:
    static int Play(std::map<int, Audio>& group, bool ignoreDuplicates, AudioType type, const AudioClipRef& clip,
                    float volume, bool loop, SceneNode* sourceTransform);
    void OnSceneLoaded(Scene& scene);
    void DestroySource(Audio& record);

    Event<Scene&>::Token sceneLoadedToken_ = 0;
};
