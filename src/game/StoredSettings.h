#pragma once

#include <optional>

class Engine;
class PrefsStore;

// The player's sound, music and graphics choices as the prefs keep them ("SoundVal",
// "MusicVal", "GraphicVal", and the volume sliders' "EffectsVolume" and "MusicVolume"), read the
// one way the settings panel and the game's start share.
namespace StoredSettings {

// A stored switch: true for on (1, the default), false for off (0), nothing for any other value,
// which leaves the switch and its volume as they are.
std::optional<bool> SoundOn(const PrefsStore& prefs);
std::optional<bool> MusicOn(const PrefsStore& prefs);
// The graphics choice 0, 1 or 2 (the default 1; any value but 0 and 1 counts as 2), and the
// platform's quality level behind it.
int GraphicChoice(const PrefsStore& prefs);
constexpr int QualityLevelOf(int choice) { return 3 + choice; }

// A volume slider's stored share, 0 to 100 (the default 100; a value beyond is taken to the
// nearer end).
int EffectsVolume(const PrefsStore& prefs);
int MusicVolume(const PrefsStore& prefs);

// What each switch does to the sound manager: sound sets the sounds' and the interface sounds'
// volumes, music the music's, to the slider's share of full when on and to nothing when off.
void SetSoundVolumes(const PrefsStore& prefs, bool on);
void SetMusicVolume(const PrefsStore& prefs, bool on);
// Stores a slider's share and applies it through its switch, unless the switch holds a value
// that leaves its volume untouched.
void StoreEffectsVolume(PrefsStore& prefs, int percent);
void StoreMusicVolume(PrefsStore& prefs, int percent);

// Sets the sound manager's volumes and the quality level from the stored choices. The game calls
// it once at start, so that a player who muted the game is not greeted by its music.
void Apply(Engine& engine);

}  // namespace StoredSettings
