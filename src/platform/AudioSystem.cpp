/*
 * Keeps each source's play state and drives the output's voices from it. A source registers in
 * Awake and then calls the output itself to start, pause or stop, while Advance moves the
 * positions and Flush sends the gains that changed. The end of a clip is worked out from its
 * length, not reported by the output, so it also comes when no device plays.
 */
#include "platform/AudioSystem.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/AudioSource.h"
#include "platform/Engine.h"

// --- AudioSource ---

void AudioSource::Awake() {
    engine().audio().Register(*this);
    registered_ = true;
}

AudioSource::~AudioSource() {
    // A source that never woke is in no list and has no voice, since Play refuses it.
    if (!registered_) return;
    Stop();
    engine().audio().Unregister(*this);
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Play() {
    if (!node().activeInHierarchy() || !registered_) return;
    AudioSystem& audio = engine().audio();
    if (voice_ >= 0) audio.output().Stop(voice_);
    voice_ = -1;
    position_ = 0;
    paused_ = false;
    // A clip of length 0 is refused: looping it would make Advance take a remainder by zero.
    playing_ = clip != nullptr && clip->length() > 0;
    if (!playing_) return;
    gain_ = audio.GainOf(*this);
    // The output may answer -1. The source still counts as playing and its position advances; the
    // voice checks elsewhere skip the output.
    voice_ = audio.output().Start(*clip, loop, gain_);
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    if (voice_ >= 0) engine().audio().output().Pause(voice_);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (voice_ >= 0) engine().audio().output().Resume(voice_);
}

void AudioSource::Stop() {
    if (voice_ >= 0) engine().audio().output().Stop(voice_);
    voice_ = -1;
    playing_ = false;
    paused_ = false;
    position_ = 0;
}

void AudioListener::Awake() { engine().audio().listener_ = this; }

AudioListener::~AudioListener() {
    // The engine may already be gone, and another listener may have taken over; its pointer must
    // stay.
    if (Engine::HasCurrent() && Engine::Current().audio().listener_ == this) Engine::Current().audio().listener_ = nullptr;
}

// --- AudioSystem ---

AudioSystem::AudioSystem(Log& log, std::filesystem::path assets)
    : log_(log), assets_(std::move(assets)), output_(std::make_unique<SilentAudioOutput>()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetListenerVolume(float volume) { listenerVolume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSystem::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    output_->SetPaused(paused);
}

void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> output) {
    // Voice numbers belong to the old output, so the sources stop while it still exists.
    for (AudioSource* s : sources_) s->Stop();
    output_ = std::move(output);
    output_->SetPaused(paused_);
}

AudioClipRef AudioSystem::LoadClip(const std::string& relativePath) {
    if (auto it = clips_.find(relativePath); it != clips_.end()) return it->second;
    std::filesystem::path file = assets_ / relativePath;
    AudioClipRef clip;
    try {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw std::runtime_error("cannot be opened");
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        clip = AudioClip::FromFile(std::filesystem::path(relativePath).stem().string(), std::move(bytes));
    } catch (const std::exception& e) {
        log_.Error("Audio: cannot load " + file.string() + ": " + e.what());
    }
    clips_[relativePath] = clip;  // a failure is not retried every time the clip is asked for
    return clip;
}

void AudioSystem::Register(AudioSource& source) { sources_.push_back(&source); }

void AudioSystem::Unregister(AudioSource& source) { std::erase(sources_, &source); }

float AudioSystem::GainOf(const AudioSource& s) const {
    float gain = s.volume * listenerVolume_;
    if (s.spatialBlend > 0 && listener_) {
        // The inverse-distance fall-off of 3D sound, held at its value beyond maxDistance.
        float d = Vec3::Distance(s.node().position(), listener_->node().position());
        float near = std::max(s.minDistance, 0.01f);
        // With minDistance 1, a distance of 4 gives a fade of 0.25, and a spatialBlend of 0.5 then
        // scales the gain by 0.625. The 0.01 floor avoids dividing by zero, and the inner max
        // keeps the clamp's bounds in order when maxDistance is below near.
        float fade = near / std::clamp(d, near, std::max(near, s.maxDistance));
        gain *= 1 - s.spatialBlend + s.spatialBlend * fade;
    }
    return gain;
}

void AudioSystem::Advance(double step) {
    if (paused_) return;
    for (AudioSource* s : sources_) {
        if (!s->isPlaying()) continue;
        s->position_ += step;
        double length = s->clip->length();
        // The tolerance absorbs rounding: ten steps of 0.1 add up to slightly less than 1, yet
        // must end a clip of 1 second.
        if (s->position_ + 1e-9 < length) continue;
        if (s->loop) {
            // Keeps the overshoot, so 2.1 in a clip of 2 seconds goes on from 0.1.
            s->position_ = std::fmod(s->position_, length);
        } else {
            s->Stop();  // the clip has ended
        }
    }
}

void AudioSystem::Flush() {
    for (AudioSource* s : sources_) {
        // Paused sources pass this test too, so their gain is current when they resume.
        if (!s->playing_) continue;
        float gain = GainOf(*s);
        if (gain != s->gain_ && s->voice_ >= 0) output_->SetGain(s->voice_, gain);
        s->gain_ = gain;
    }
}
