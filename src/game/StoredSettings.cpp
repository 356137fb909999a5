/*
 * Reads the sound, music and graphics choices out of the prefs, brings them into range and passes
 * them to the sound manager and the quality setting. Each volume passes through two values: the
 * switch decides whether it is touched at all, and the slider's share sets how loud an open switch
 * plays. The store functions write first and then apply, because applying reads the share back
 * from the prefs.
 */
#include "game/StoredSettings.h"

#include <algorithm>

#include "game/PrefKeys.h"
#include "platform/Engine.h"
#include "platform/PrefsStore.h"
#include "sound/SoundManager.h"

namespace {

std::optional<bool> SwitchOf(const PrefsStore& prefs, const char* key) {
    switch (prefs.GetInt(key, 1)) {
        case 1: return true;
        case 0: return false;
        // Callers test the optional before its value, so a stored 5 changes no volume, while 0
        // sets it to nothing.
        default: return std::nullopt;
    }
}

int PercentOf(const PrefsStore& prefs, const char* key) { return std::clamp(prefs.GetInt(key, 100), 0, 100); }

}  // namespace

namespace StoredSettings {

std::optional<bool> SoundOn(const PrefsStore& prefs) { return SwitchOf(prefs, PrefKeys::SoundVal); }
std::optional<bool> MusicOn(const PrefsStore& prefs) { return SwitchOf(prefs, PrefKeys::MusicVal); }

int GraphicChoice(const PrefsStore& prefs) {
    int value = prefs.GetInt(PrefKeys::GraphicVal, 1);
    // A stored -1 or 7 gives 2, hence quality level 5.
    return value == 0 || value == 1 ? value : 2;
}

int EffectsVolume(const PrefsStore& prefs) { return PercentOf(prefs, PrefKeys::EffectsVolume); }
int MusicVolume(const PrefsStore& prefs) { return PercentOf(prefs, PrefKeys::MusicVolume); }

void SetSoundVolumes(const PrefsStore& prefs, bool on) {
    // The cast comes before the division, or a share of 75 would divide as integers to 0 instead
    // of 0.75.
    float volume = on ? static_cast<float>(EffectsVolume(prefs)) / 100 : 0.0f;
    SoundManager::SetGlobalSoundsVolume(volume);
    SoundManager::SetGlobalUISoundsVolume(volume);
}

void SetMusicVolume(const PrefsStore& prefs, bool on) {
    SoundManager::SetGlobalMusicVolume(on ? static_cast<float>(MusicVolume(prefs)) / 100 : 0.0f);
}

void StoreEffectsVolume(PrefsStore& prefs, int percent) {
    // A percent of 130 is stored as 100.
    prefs.SetInt(PrefKeys::EffectsVolume, std::clamp(percent, 0, 100));
    if (std::optional<bool> on = SoundOn(prefs)) SetSoundVolumes(prefs, *on);
}

void StoreMusicVolume(PrefsStore& prefs, int percent) {
    prefs.SetInt(PrefKeys::MusicVolume, std::clamp(percent, 0, 100));
    if (std::optional<bool> on = MusicOn(prefs)) SetMusicVolume(prefs, *on);
}

void Apply(Engine& engine) {
    const PrefsStore& prefs = engine.prefs();
    if (std::optional<bool> on = SoundOn(prefs)) SetSoundVolumes(prefs, *on);
    if (std::optional<bool> on = MusicOn(prefs)) SetMusicVolume(prefs, *on);
    engine.quality().SetQualityLevel(QualityLevelOf(GraphicChoice(prefs)));
}

}  // namespace StoredSettings
