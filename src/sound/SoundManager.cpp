/*
 * Plays clips in three groups, music, sounds and UI sounds, each a static map from id to Audio
 * record, and gives callers the id. A play call makes sure that the manager exists, builds a
 * record, which starts its own source, and stores it; new music first fades out the tracks before
 * it. Update then steps the records every frame, destroys the sources of those that ended and
 * trims old records. A scene load drops the sounds and the music that need not outlive the old
 * scene.
 */
#include "sound/SoundManager.h"

#include <vector>

#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/ProcessWide.h"

SoundManager* SoundManager::_instance = nullptr;
float SoundManager::vol = 1.0f;
float SoundManager::musicVol = 1.0f;
float SoundManager::soundsVol = 1.0f;
float SoundManager::UISoundsVol = 1.0f;
// Keyed by audioID. A map keeps the ids in ascending order, on which the trimming in Update rests,
// and leaves a record's address unchanged as others come and go.
std::map<int, Audio> SoundManager::musicAudio;
std::map<int, Audio> SoundManager::soundsAudio;
std::map<int, Audio> SoundManager::UISoundsAudio;
bool SoundManager::initialized = false;
bool SoundManager::ignoreDuplicateMusic = false;
bool SoundManager::ignoreDuplicateSounds = false;
bool SoundManager::ignoreDuplicateUISounds = false;

namespace {

constexpr const char* kNullClip = "Sound Manager: Audio clip is null, cannot play music";

ProcessWide::Registration resetSound(&SoundManager::ResetState);

std::vector<int> KeysOf(const std::map<int, Audio>& group) {
    std::vector<int> keys;
    keys.reserve(group.size());
    for (const auto& [id, record] : group) keys.push_back(id);
    return keys;
}

// Runs f on every record of a group, over a copy of its keys: f may add or remove records.
template <class F>
void ForEachRecord(std::map<int, Audio>& group, F&& f) {
    // A record erased before its turn is skipped; one added meanwhile waits for the next call.
    for (int id : KeysOf(group)) {
        auto it = group.find(id);
        if (it != group.end()) f(it->second);
    }
}

Audio* Find(std::map<int, Audio>& group, int id) {
    auto it = group.find(id);
    return it == group.end() ? nullptr : &it->second;
}

Audio* Find(std::map<int, Audio>& group, const AudioClipRef& clip) {
    for (auto& [id, record] : group) {
        if (record.clip() == clip) return &record;
    }
    return nullptr;
}

}  // namespace

void SoundManager::ResetState() {
    _instance = nullptr;
    vol = musicVol = soundsVol = UISoundsVol = 1.0f;
    musicAudio.clear();
    soundsAudio.clear();
    UISoundsAudio.clear();
    initialized = false;
    ignoreDuplicateMusic = ignoreDuplicateSounds = ignoreDuplicateUISounds = false;
    // Ids can start again only because the groups were emptied above; otherwise a new record could
    // replace an old one with the same id.
    Audio::audioCounter = 0;
}

// --- The instance ---

SoundManager& SoundManager::instance() {
    if (_instance) return *_instance;
    Engine& engine = Engine::Current();
    SoundManager* found = nullptr;
    // A manager already on a node but not yet bound is taken before a new one is made.
    engine.ForEachNode([&](SceneNode& n) {
        if (!found) found = n.GetComponent<SoundManager>();
    });
    if (found) {
        found->BindInstance(_instance);
        return *found;
    }
    Scene* scene = engine.activeScene();
    SceneNode& root = scene ? scene->root() : engine.persistentScene().root();
    root.AddChild("SoundManager").AddComponent<SoundManager>();  // its creation step binds it
    if (!_instance) throw std::logic_error("the sound manager could not be created");
    return *_instance;
}

SceneNode& SoundManager::gameObject() { return instance().node(); }

void SoundManager::Awake() {
    // The first manager bound stays bound; a later one leaves it in place, and Init runs on the
    // bound one.
    if (!_instance) BindInstance(_instance);
    instance().Init();
    sceneLoadedToken_ = engine().sceneLoaded.Subscribe([this](Scene& scene) { OnSceneLoaded(scene); });
}

void SoundManager::OnDestroy() { engine().sceneLoaded.Unsubscribe(sceneLoadedToken_); }

void SoundManager::Init() {
    if (initialized) return;
    musicAudio.clear();
    soundsAudio.clear();
    UISoundsAudio.clear();
    ignoreDuplicateMusic = ignoreDuplicateSounds = ignoreDuplicateUISounds = false;
    initialized = true;
    engine().DontDestroyOnLoad(node());
}

// --- Playing ---

int SoundManager::PlayMusic(const AudioClipRef& clip) { return PlayMusic(clip, 0.5f, true, false, 1.0f, 1.0f, -1.0f, nullptr); }

int SoundManager::PlayMusic(const AudioClipRef& clip, float volume, bool loop, bool persist) {
    return PlayMusic(clip, volume, loop, persist, 1.0f, 1.0f, -1.0f, nullptr);
}

int SoundManager::PlayMusic(const AudioClipRef& clip, float volume, bool loop, bool persist, float fadeInSeconds,
                            float fadeOutSeconds) {
    return PlayMusic(clip, volume, loop, persist, fadeInSeconds, fadeOutSeconds, -1.0f, nullptr);
}

int SoundManager::PlayMusic(const AudioClipRef& clip, float volume, bool loop, bool persist, float fadeInSeconds,
                            float fadeOutSeconds, float currentMusicfadeOutSeconds, SceneNode* sourceTransform) {
    if (!clip) Engine::Current().log().Error(kNullClip);
    if (ignoreDuplicateMusic) {
        // Returns before StopAllMusic, so the current music goes on untouched and this call's
        // volume, loop and fades are ignored.
        if (Audio* same = Find(musicAudio, clip)) return same->audioID;
    }
    instance().Init();
    // Must come before the new record is stored, or the new track would be stopped with the old
    // ones. With non-zero fades the two overlap, one fading out as the other fades in.
    StopAllMusic(currentMusicfadeOutSeconds);
    Audio record(AudioType::Music, clip, loop, persist, volume, fadeInSeconds, fadeOutSeconds, sourceTransform);
    int id = record.audioID;
    musicAudio.insert_or_assign(id, std::move(record));
    return id;
}

// Goes through the music group: the current music fades out, and musicVol, not soundsVol, applies.
int SoundManager::PlayBusHorn(const AudioClipRef& clip, float volume) {
    return PlayMusic(clip, volume, false, false, 1.0f, 1.0f, -1.0f, nullptr);
}

int SoundManager::PlayBusSong(const AudioClipRef& clip, float volume) { return PlayBusHorn(clip, volume); }

// The shared path of sounds and UI sounds. Unlike music it stops nothing, so clips may overlap.
// Its fade times of 0 bring the full volume in the first frame step, and silence in the first step
// after Stop.
int SoundManager::Play(std::map<int, Audio>& group, bool ignoreDuplicates, AudioType type, const AudioClipRef& clip,
                       float volume, bool loop, SceneNode* sourceTransform) {
    if (!clip) Engine::Current().log().Error(kNullClip);
    if (ignoreDuplicates) {
        if (Audio* same = Find(group, clip)) return same->audioID;
    }
    instance().Init();
    Audio record(type, clip, loop, false, volume, 0.0f, 0.0f, sourceTransform);
    int id = record.audioID;
    group.insert_or_assign(id, std::move(record));
    return id;
}

int SoundManager::PlaySound(const AudioClipRef& clip) { return PlaySound(clip, 1.0f, false, nullptr); }
// Give the volume as a float, such as 0.5f: an int or double converts equally well to float and to
// bool, so the call would be ambiguous.
int SoundManager::PlaySound(const AudioClipRef& clip, float volume) { return PlaySound(clip, volume, false, nullptr); }
int SoundManager::PlaySound(const AudioClipRef& clip, bool loop) { return PlaySound(clip, 1.0f, loop, nullptr); }

int SoundManager::PlaySound(const AudioClipRef& clip, float volume, bool loop, SceneNode* sourceTransform) {
    return Play(soundsAudio, ignoreDuplicateSounds, AudioType::Sound, clip, volume, loop, sourceTransform);
}

int SoundManager::PlayUISound(const AudioClipRef& clip) { return PlayUISound(clip, 2.0f); }

int SoundManager::PlayUISound(const AudioClipRef& clip, float volume) {
    return Play(UISoundsAudio, ignoreDuplicateUISounds, AudioType::UISound, clip, volume, false, nullptr);
}

int SoundManager::PlayConverSationSound(const AudioClipRef& clip) { return PlayUISound(clip); }

// --- Finding ---

Audio* SoundManager::GetAudio(int id) {
    // All groups draw ids from one counter, so callers need not know the group. The pointer lasts
    // only until Update or a scene load erases the record: keep the id instead.
    if (Audio* a = GetMusicAudio(id)) return a;
    if (Audio* a = GetSoundAudio(id)) return a;
    return GetUISoundAudio(id);
}

Audio* SoundManager::GetAudio(const AudioClipRef& clip) {
    if (Audio* a = GetMusicAudio(clip)) return a;
    if (Audio* a = GetSoundAudio(clip)) return a;
    return GetUISoundAudio(clip);
}

Audio* SoundManager::GetMusicAudio(int id) { return Find(musicAudio, id); }
Audio* SoundManager::GetMusicAudio(const AudioClipRef& clip) { return Find(musicAudio, clip); }
Audio* SoundManager::GetSoundAudio(int id) { return Find(soundsAudio, id); }
Audio* SoundManager::GetSoundAudio(const AudioClipRef& clip) { return Find(soundsAudio, clip); }
Audio* SoundManager::GetUISoundAudio(int id) { return Find(UISoundsAudio, id); }
Audio* SoundManager::GetUISoundAudio(const AudioClipRef& clip) { return Find(UISoundsAudio, clip); }

// --- Stopping and pausing ---

void SoundManager::StopAll() { StopAll(-1.0f); }

// The fade time reaches only the music; sounds stop with their own fade, which Play sets to 0.
void SoundManager::StopAll(float fadeOutSeconds) {
    StopAllMusic(fadeOutSeconds);
    StopAllSounds();
    StopAllUISounds();
}

void SoundManager::StopAllMusic() { StopAllMusic(-1.0f); }

void SoundManager::StopAllMusic(float fadeOutSeconds) {
    ForEachRecord(musicAudio, [&](Audio& a) {
        // 0 does not mean at once: StopAllMusic(0) leaves a 1 s fade-out at 1 s. A positive value
        // stays in the record for later stops.
        if (fadeOutSeconds > 0) a.fadeOutSeconds = fadeOutSeconds;
        a.Stop();
    });
}

void SoundManager::StopAllSounds() { ForEachRecord(soundsAudio, [](Audio& a) { a.Stop(); }); }
void SoundManager::StopAllUISounds() { ForEachRecord(UISoundsAudio, [](Audio& a) { a.Stop(); }); }

void SoundManager::PauseAll() {
    PauseAllMusic();
    PauseAllSounds();
    PauseAllUISounds();
}

// Resumes every group in full, including records paused one by one before.
void SoundManager::ResumeAll() {
    ResumeAllMusic();
    ResumeAllSounds();
    ResumeAllUISounds();
}

void SoundManager::PauseAllMusic() { ForEachRecord(musicAudio, [](Audio& a) { a.Pause(); }); }
void SoundManager::ResumeAllMusic() { ForEachRecord(musicAudio, [](Audio& a) { a.Resume(); }); }
void SoundManager::PauseAllSounds() { ForEachRecord(soundsAudio, [](Audio& a) { a.Pause(); }); }
void SoundManager::ResumeAllSounds() { ForEachRecord(soundsAudio, [](Audio& a) { a.Resume(); }); }
void SoundManager::PauseAllUISounds() { ForEachRecord(UISoundsAudio, [](Audio& a) { a.Pause(); }); }
void SoundManager::ResumeAllUISounds() { ForEachRecord(UISoundsAudio, [](Audio& a) { a.Resume(); }); }

// --- Steps ---

void SoundManager::DestroySource(Audio& record) {
    if (AudioSource* source = record.audioSource.get()) engine().DestroyImmediate(*source);
}

// Trims each group to its newest kKeptFinished finished records; were that 8, ten finished ones
// would lose the two lowest ids. A kept record can still be found and played again, when
// Audio::Play makes it a new source.
void SoundManager::Update() {
    std::vector<int> finished;
    for (auto* group : {&musicAudio, &soundsAudio, &UISoundsAudio}) {
        finished.clear();
        ForEachRecord(*group, [this, &finished](Audio& a) {
            // Goes first because it refreshes playing from the source: a record just resumed could
            // otherwise look finished.
            a.FrameStep();
            if (!a.playing && !a.paused) DestroySource(a);
            // Also catches a record whose source went with its scene.
            if (!a.audioSource && !a.paused) finished.push_back(a.audioID);
        });
        // Ids grow with every sound played, so the first ones are the oldest.
        for (std::size_t i = 0; i + kKeptFinished < finished.size(); ++i) group->erase(finished[i]);
    }
}

void SoundManager::OnSceneLoaded(Scene&) {
    ForEachRecord(musicAudio, [this](Audio& a) {
        // Music without a frame step yet was started since the last Update, as when the new scene
        // starts its own while loading, and stays.
        if (a.persist || !a.activated) return;
        int id = a.audioID;
        // The record holds its source only weakly: erased alone, it could leave the source playing
        // on the manager's node.
        DestroySource(a);
        musicAudio.erase(id);
    });
    for (auto* group : {&soundsAudio, &UISoundsAudio}) {
        // Sounds have no such exception: one started during the load is dropped too.
        ForEachRecord(*group, [this, group](Audio& a) {
            int id = a.audioID;
            DestroySource(a);
            group->erase(id);
        });
    }
}

void SoundManager::OnApplicationPause(bool paused) {
    if (paused) {
        PauseAll();
    } else {
        ResumeAll();
    }
}
