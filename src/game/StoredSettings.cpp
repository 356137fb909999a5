/*
 * Turns the stored sound, music and graphics choices into volumes and a quality level; Apply does
 * all three in one go, using the same readers and setters that other code can call singly.
 */
#include "game/StoredSettings.h"

#include "game/PrefKeys.h"
#include "platform/Engine.h"
#include "platform/PrefsStore.h"
#include "sound/SoundManager.h"

namespace {

// A key never stored reads as on. A number other than 0 or 1 gives no answer, which Apply takes as
// leaving the volume alone.
std::optional<bool> SwitchOf(const PrefsStore& prefs, const char* key) {
    switch (prefs.GetInt(key, 1)) {
        case 1: return true;
        case 0: return false;
        default: return std::nullopt;
    }
}

}  // namespace

namespace StoredSettings {

std::optional<bool> SoundOn(const PrefsStore& prefs) { return SwitchOf(prefs, PrefKeys::SoundVal); }
std::optional<bool> MusicOn(const PrefsStore& prefs) { return SwitchOf(prefs, PrefKeys::MusicVal); }

int GraphicChoice(const PrefsStore& prefs) {
    int value = prefs.GetInt(PrefKeys::GraphicVal, 1);
    // 0 and 1 stand as they are; anything else, such as -1 or 7, becomes 2.
    return value == 0 || value == 1 ? value : 2;
}

void SetSoundVolumes(bool on) {
    SoundManager::SetGlobalSoundsVolume(on ? 1.0f : 0.0f);
    SoundManager::SetGlobalUISoundsVolume(on ? 1.0f : 0.0f);
}

void SetMusicVolume(bool on) { SoundManager::SetGlobalMusicVolume(on ? 1.0f : 0.0f); }

void Apply(Engine& engine) {
    const PrefsStore& prefs = engine.prefs();
    // The condition tests whether there is an answer, not whether it is on: a stored 0 still
    // enters and sets the volume to 0.
    if (std::optional<bool> on = SoundOn(prefs)) SetSoundVolumes(*on);
    if (std::optional<bool> on = MusicOn(prefs)) SetMusicVolume(*on);
    engine.quality().SetQualityLevel(QualityLevelOf(GraphicChoice(prefs)));
}

}  // namespace StoredSettings
