/*
 * Plays generated clips through the sound manager on an engine stepped by hand at 60 frames a
 * second, and checks volumes, sources and records after exact numbers of frames. The manager is
 * reached through static calls: a play call returns an id, and the tests use it to look the record
 * up again and read its state. Volume factors, fades and stops reach the audio source in the
 * manager's step, so a test has to run frames between a call and the check of its effect. The
 * manager's state is static and belongs to one engine at a time, so the fixture builds a new
 * engine for each test.
 */
#include <gtest/gtest.h>

#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "sound/SoundManager.h"

namespace {

// A constant level of 0.1, with the sample count cut to a whole number: 0.05 s gives 1102 samples.
// No rate is passed on, so the length in seconds holds as long as FromSamples takes them as one
// channel at 22050 a second.
AudioClipRef Tone(const char* name, double seconds) {
    return AudioClip::FromSamples(name, std::vector<float>(static_cast<std::size_t>(seconds * 22050), 0.1f));
}

// The engine is declared before the clips, so it is built first and destroyed last. The
// constructor body runs when both exist, and leaves "menu" loaded with no sound played yet.
class SoundManagerTest : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60;

    // The options are filled in by a lambda called on the spot, because the engine is a member and
    // needs them in the initializer list.
    SoundManagerTest() : engine([] {
        EngineOptions o;
        o.echoLog = false;
        return o;
    }()) {
        // "menu" holds a node for sounds played from a place; "game" is empty and serves as the
        // other scene to load.
        engine.scenes().Register("menu", [](Scene& s) { s.root().AddChild("car"); });
        engine.scenes().Register("game", [](Scene&) {});
        engine.LoadScene("menu");
    }
    // At time scale 1, n frames are n/60 s of game time, so 60 frames cover a one-second fade
    // except for rounding.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kStep);
    }
    // Dereferences without a check, so the id must still have a music record. Tests that expect a
    // record to be gone call GetMusicAudio themselves and compare with null.
    static Audio& Music(int id) { return *SoundManager::GetMusicAudio(id); }

    Engine engine;
    // The songs outlast the frames stepped while they play. At 60 frames a second the click lasts
    // 3 frames, the horn 30 and the crash 180, and the tests count on these lengths.
    AudioClipRef menuSong = Tone("menu", 30), gameSong = Tone("game", 30), click = Tone("click", 0.05);
    AudioClipRef crash = Tone("crash", 3), horn = Tone("horn", 0.5);
};

TEST_F(SoundManagerTest, NewMusicCrossFadesAndTheOldRecordLivesUntilItReachesZero) {
    int first = SoundManager::PlayMusic(menuSong);
    Frames(61);  // the fade's clock sums float steps: 1 s is reached a hair after 60 frames
    EXPECT_FLOAT_EQ(Music(first).volume, 0.5f);  // faded in over 1 s to the default 0.5
    EXPECT_FLOAT_EQ(Music(first).audioSource->volume, 0.5f);

    // Half a second into both fades the old music has fallen from 0.5 to 0.25 and the new has
    // risen from 0 to 0.25. The 31 frames further down make 61 in all, past the end of both.
    int second = SoundManager::PlayMusic(gameSong);
    Frames(30);
    EXPECT_NEAR(Music(first).volume, 0.25f, 0.01f);
    EXPECT_NEAR(Music(second).volume, 0.25f, 0.01f);
    EXPECT_TRUE(Music(first).playing);
    Frames(31);
    EXPECT_FLOAT_EQ(Music(first).volume, 0.0f);
    EXPECT_FALSE(Music(first).playing);
    EXPECT_FALSE(Music(first).audioSource);  // destroyed by the manager's step; the record stays
    EXPECT_FLOAT_EQ(Music(second).volume, 0.5f);
    EXPECT_TRUE(Music(second).audioSource->isPlaying());
    EXPECT_TRUE(Music(second).audioSource->loop);
}

TEST_F(SoundManagerTest, BusHornReplacesTheMusicForGoodAndPlaysOnce) {
    int music = SoundManager::PlayMusic(gameSong);
    Frames(60);
    // After 20 of the 60 frames of a fade towards 2 the volume is about 0.67. Capped at 1 it would
    // be about 0.33, so the bound of 0.6 tells the two apart.
    int honk = SoundManager::PlayBusHorn(horn, 2);
    Frames(20);
    EXPECT_GT(Music(honk).audioSource->volume, 0.6f);  // volumes above 1 are passed on
    EXPECT_TRUE(Music(music).playing);  // fading out over its own second
    // 65 frames since the horn began: more than the music's 60-frame fade and the horn's own 30
    // frames.
    Frames(45);
    EXPECT_FALSE(Music(music).playing);
    EXPECT_FALSE(Music(honk).playing);  // the 0.5 s horn has ended
    EXPECT_FALSE(Music(honk).loop);
    // Ten more seconds show that the end of the horn does not bring the music back.
    Frames(600);
    for (auto& [id, record] : SoundManager::musicAudio) EXPECT_FALSE(record.playing) << id;
}

TEST_F(SoundManagerTest, GroupFactorTakesEffectAtTheNextFrame) {
    int id = SoundManager::PlaySound(crash);
    Frames(1);
    // The reference is good only while the source lives. The crash lasts 3 s and the test steps
    // three frames, so it does not end on the way.
    AudioSource& source = *SoundManager::GetSoundAudio(id)->audioSource;
    EXPECT_FLOAT_EQ(source.volume, 1.0f);  // sounds jump to their volume
    SoundManager::SetGlobalSoundsVolume(0);
    EXPECT_FLOAT_EQ(source.volume, 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(source.volume, 0.0f);
    EXPECT_FLOAT_EQ(source.gain(), 0.0f);
    // The factors multiply: 1 for the group times 0.5 overall gives 0.5. The source still plays,
    // so a factor of 0 had silenced it without stopping it.
    SoundManager::SetGlobalSoundsVolume(1);
    SoundManager::SetGlobalVolume(0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(source.volume, 0.5f);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(SoundManagerTest, StopAllSoundsSilencesAtTheNextFrameAndStopsTheSources) {
    int a = SoundManager::PlaySound(crash);
    int b = SoundManager::PlaySound(crash, true);
    int music = SoundManager::PlayMusic(menuSong);
    Frames(2);
    SoundManager::StopAllSounds();
    Frames(1);
    // The records can still be found after the stop; what they lose is their source. The music is
    // in another group and plays on.
    for (int id : {a, b}) {
        Audio& record = *SoundManager::GetSoundAudio(id);
        EXPECT_FLOAT_EQ(record.volume, 0.0f);
        EXPECT_FALSE(record.playing);
        EXPECT_FALSE(record.audioSource);
    }
    EXPECT_TRUE(Music(music).playing);
}

TEST_F(SoundManagerTest, StopAllSilencesEveryGroupTheMusicAfterItsFade) {
    int music = SoundManager::PlayMusic(menuSong);
    int sound = SoundManager::PlaySound(crash, true);
    // A 5 s clip, because the 3-frame click could have ended by itself by the time the check is
    // made, which would prove nothing about StopAll.
    int ui = SoundManager::PlayUISound(Tone("long click", 5));
    Frames(2);
    SoundManager::StopAll();
    Frames(1);
    EXPECT_FALSE(SoundManager::GetSoundAudio(sound)->playing);
    EXPECT_FALSE(SoundManager::GetUISoundAudio(ui)->playing);
    EXPECT_TRUE(Music(music).playing);  // fading out over its second
    Frames(60);
    EXPECT_FALSE(Music(music).playing);
}

TEST_F(SoundManagerTest, PausedMusicKeepsItsSourceAndResumesWhereItStopped) {
    int id = SoundManager::PlayMusic(menuSong);
    Frames(60);
    SoundManager::PauseAllMusic();
    // The raw pointer is kept to show that the pause neither destroys nor replaces the source.
    // Over 120 paused frames its position must not move; the 30 frames after resuming add 0.5 s.
    AudioSource* source = Music(id).audioSource.get();
    double at = source->time();
    Frames(120);
    EXPECT_TRUE(Music(id).paused);
    EXPECT_EQ(Music(id).audioSource.get(), source);
    EXPECT_DOUBLE_EQ(source->time(), at);
    SoundManager::ResumeAllMusic();
    Frames(30);
    EXPECT_TRUE(Music(id).playing);
    EXPECT_NEAR(source->time(), at + 0.5, 1e-6);

    // The system pausing the app pauses every group, and resuming it resumes them.
    int fx = SoundManager::PlaySound(crash);
    // No frame runs between these plays and the pause, so the pause must also reach records that
    // have not been stepped.
    int ui = SoundManager::PlayUISound(crash);
    engine.SetApplicationPaused(true);
    for (Audio* record : {&Music(id), SoundManager::GetSoundAudio(fx), SoundManager::GetUISoundAudio(ui)}) {
        EXPECT_TRUE(record->paused) << record->audioID;
    }
    engine.SetApplicationPaused(false);
    for (Audio* record : {&Music(id), SoundManager::GetSoundAudio(fx), SoundManager::GetUISoundAudio(ui)}) {
        EXPECT_FALSE(record->paused) << record->audioID;
    }
}

TEST_F(SoundManagerTest, SceneLoadClearsSoundsAndActivatedMusicButKeepsPersistentMusic) {
    // This music has been stepped for 30 frames by the first load, so it survives because it is
    // persistent and not because it is new.
    int kept = SoundManager::PlayMusic(menuSong, 0.8f, true, true);
    Frames(30);
    int gone = SoundManager::PlayMusic(gameSong);
    int fresh = SoundManager::PlayMusic(gameSong);  // never stepped: not yet activated
    // Neither `gone` nor `fresh` has been stepped since it was played, so this load spares both.
    // The single frame after it activates them, and the next load removes them.
    engine.LoadScene("game");
    EXPECT_NE(SoundManager::GetMusicAudio(gone), nullptr);
    EXPECT_NE(SoundManager::GetMusicAudio(fresh), nullptr);
    Frames(1);
    int sound = SoundManager::PlaySound(crash);
    int uiA = SoundManager::PlayUISound(click);
    int uiB = SoundManager::PlayUISound(click);
    EXPECT_NE(uiA, uiB);  // the same click twice in a frame is two records
    engine.LoadScene("menu");

    EXPECT_NE(SoundManager::GetMusicAudio(kept), nullptr);
    EXPECT_EQ(SoundManager::GetMusicAudio(gone), nullptr);
    EXPECT_EQ(SoundManager::GetMusicAudio(fresh), nullptr);
    EXPECT_EQ(SoundManager::GetSoundAudio(sound), nullptr);
    EXPECT_TRUE(SoundManager::UISoundsAudio.empty());
    EXPECT_NE(SoundManager::instance().node().scene(), engine.activeScene());  // the manager outlives loads
}

TEST_F(SoundManagerTest, FadesFollowGameTime) {
    engine.time().SetTimeScale(0);
    int id = SoundManager::PlayMusic(menuSong);
    Frames(120);
    EXPECT_FLOAT_EQ(Music(id).volume, 0.0f);
    // 60 frames at half speed are 0.5 s of game time, half of the fade to 0.5, hence 0.25.
    engine.time().SetTimeScale(0.5);
    Frames(60);
    EXPECT_NEAR(Music(id).volume, 0.25f, 0.01f);
}

TEST_F(SoundManagerTest, EmptyClipIsAnErrorAndARecordThatPlaysNothing) {
    // Even with no clip the call returns an id that has a record, so callers can look it up as
    // usual. The next scene load clears it like other music that is not persistent.
    int id = SoundManager::PlayMusic(nullptr);
    EXPECT_TRUE(engine.log().Contains("Sound Manager: Audio clip is null, cannot play music"));
    Frames(1);
    EXPECT_FALSE(Music(id).playing);
    EXPECT_FALSE(Music(id).audioSource);
    engine.LoadScene("game");
    EXPECT_EQ(SoundManager::GetMusicAudio(id), nullptr);
}

TEST_F(SoundManagerTest, SoundFromANodePlaysInSpaceAndLosesItsSourceWithTheNode) {
    SceneNode& car = *engine.Find("car");
    int id = SoundManager::PlaySound(crash, 1.0f, false, &car);
    Audio& record = *SoundManager::GetSoundAudio(id);
    EXPECT_EQ(&record.audioSource->node(), &car);
    EXPECT_FLOAT_EQ(record.audioSource->spatialBlend, 1.0f);
    EXPECT_EQ(SoundManager::GetAudio(crash), &record);
    // The source sits on the car and goes with it. The record's handle then reads as empty, while
    // the record itself stays, so the reference to it remains good.
    engine.DestroyImmediate(car);
    EXPECT_FALSE(record.audioSource);
    Frames(1);  // a record without a source skips its step
    record.Play();  // and comes back on the manager's node
    EXPECT_EQ(&record.audioSource->node(), &SoundManager::gameObject());
}

// Six minutes in one scene, as free roam plays them: a bump and a click every few frames, a horn
// now and then, and from the start a sound and an interface sound paused. The finished ones
// leave their records, oldest first, so that the records stay few; the paused ones keep theirs
// and resume. (New music stops the music before it, paused or not, so no music is paused here.)
TEST_F(SoundManagerTest, FinishedSoundsLeaveTheirRecordsAndPausedOnesStay) {
    // Three frames long against six frames a round, so each bump is over before the next one
    // starts.
    AudioClipRef bump = Tone("bump", 0.05);
    int pausedSound = SoundManager::PlaySound(crash, true);
    int pausedUi = SoundManager::PlayUISound(Tone("long click", 5));
    Frames(1);
    for (int id : {pausedSound, pausedUi}) SoundManager::GetAudio(id)->Pause();
    int lastSound = -1, lastUi = -1, lastHorn = -1;
    // 3600 rounds of 6 frames are 21600 frames, or 360 s. If finished records were kept, the sound
    // and interface groups would each grow by one a round, to more than 3600.
    for (int i = 0; i < 3600; ++i) {
        lastSound = SoundManager::PlaySound(bump);
        lastUi = SoundManager::PlayUISound(bump);
        if (i % 10 == 0) lastHorn = SoundManager::PlayBusHorn(horn, 1);
        Frames(6);
        for (auto* group : {&SoundManager::musicAudio, &SoundManager::soundsAudio, &SoundManager::UISoundsAudio}) {
            // The kept finished ones, a paused one, and the one still playing.
            ASSERT_LE(group->size(), SoundManager::kKeptFinished + 2) << "after " << i + 1 << " rounds";
        }
    }
    // The last horn starts in round 3590 counted from 0, and 60 frames follow it, twice its
    // length. So all three have ended and lost their source, yet are recent enough to keep their
    // record.
    for (int id : {lastSound, lastUi, lastHorn}) {
        Audio* record = SoundManager::GetAudio(id);
        ASSERT_NE(record, nullptr) << id;  // the latest finished ones can still be found
        EXPECT_FALSE(record->audioSource) << id;
    }
    for (int id : {pausedSound, pausedUi}) {
        SCOPED_TRACE(id);
        Audio* record = SoundManager::GetAudio(id);
        ASSERT_NE(record, nullptr);
        EXPECT_TRUE(record->paused);
        ASSERT_TRUE(record->audioSource);
        record->Resume();
        Frames(1);
        EXPECT_TRUE(record->audioSource->isPlaying());
    }
}

// Interface sounds and phone voices play in the interface group at twice their clip's level,
// under that group's factor.
TEST_F(SoundManagerTest, InterfaceSoundsAndPhoneVoicesPlayAtTwiceTheirLevelInTheirGroup) {
    AudioClipRef voice = Tone("voice", 2);
    int ui = SoundManager::PlayUISound(click);
    int call = SoundManager::PlayConverSationSound(voice);
    Frames(1);
    for (int id : {ui, call}) {
        SCOPED_TRACE(id);
        Audio* record = SoundManager::GetUISoundAudio(id);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(SoundManager::GetSoundAudio(id), nullptr);
        EXPECT_EQ(SoundManager::GetMusicAudio(id), nullptr);
        EXPECT_FLOAT_EQ(record->volume, 2.0f);  // at once: interface sounds do not fade in
        EXPECT_FLOAT_EQ(record->audioSource->volume, 2.0f);
    }
    // 2.0 times the group's 0.25 gives 0.5. The voice is checked because its 2 s are far from
    // over.
    SoundManager::SetGlobalUISoundsVolume(0.25f);
    Frames(1);
    EXPECT_FLOAT_EQ(SoundManager::GetUISoundAudio(call)->audioSource->volume, 0.5f);
}

TEST_F(SoundManagerTest, SameClipTwiceIsTwoRecordsUnlessItsGroupIgnoresDuplicates) {
    struct Group {
        const char* name;
        bool* ignoreDuplicates;
        int (*play)(const AudioClipRef&);
    };
    // Lambdas without captures turn into plain function pointers, and inside them the default
    // arguments of the play functions still apply, which a pointer to the function itself would
    // lose.
    const Group groups[] = {
        {"music", &SoundManager::ignoreDuplicateMusic, [](const AudioClipRef& c) { return SoundManager::PlayMusic(c); }},
        {"sounds", &SoundManager::ignoreDuplicateSounds, [](const AudioClipRef& c) { return SoundManager::PlaySound(c); }},
        {"interface", &SoundManager::ignoreDuplicateUISounds, [](const AudioClipRef& c) { return SoundManager::PlayUISound(c); }},
    };
    for (const Group& g : groups) {
        SCOPED_TRACE(g.name);
        AudioClipRef clip = Tone(g.name, 5);
        int first = g.play(clip);
        EXPECT_NE(g.play(clip), first);
        *g.ignoreDuplicates = true;
        // Two records hold this clip by now, and the id returned is that of the earlier one.
        EXPECT_EQ(g.play(clip), first);
        EXPECT_NE(g.play(Tone("another", 5)), first);  // other clips still play
        *g.ignoreDuplicates = false;
    }
}

TEST_F(SoundManagerTest, RecordsAreFoundByIdOrClipInTheirOwnGroupOnly) {
    int music = SoundManager::PlayMusic(menuSong);
    int sound = SoundManager::PlaySound(crash);
    int ui = SoundManager::PlayUISound(click);
    struct Found {
        int id;
        const AudioClipRef& clip;
        Audio* (*byId)(int);
        Audio* (*byClip)(const AudioClipRef&);
    };
    // Each getter is named twice; the types of the two fields pick the overload by id and the
    // overload by clip.
    const Found found[] = {{music, menuSong, &SoundManager::GetMusicAudio, &SoundManager::GetMusicAudio},
                           {sound, crash, &SoundManager::GetSoundAudio, &SoundManager::GetSoundAudio},
                           {ui, click, &SoundManager::GetUISoundAudio, &SoundManager::GetUISoundAudio}};
    for (const Found& f : found) {
        SCOPED_TRACE(f.id);
        Audio* record = f.byId(f.id);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->audioID, f.id);
        EXPECT_EQ(f.byClip(f.clip), record);
        EXPECT_EQ(SoundManager::GetAudio(f.id), record);
        EXPECT_EQ(SoundManager::GetAudio(f.clip), record);
        for (const Found& other : found) {
            if (&other != &f) {
                EXPECT_EQ(other.byId(f.id), nullptr);
            }
        }
    }
    // `ui` was the last id given out, so the one after it has no record. The horn was not played
    // in this test.
    EXPECT_EQ(SoundManager::GetAudio(ui + 1), nullptr);
    EXPECT_EQ(SoundManager::GetAudio(horn), nullptr);
}

// Builds its engines itself, since the subject is what one leaves to the next in the same process.
// The first pass ends with a manager that has been used, so the second pass is the real check: no
// instance, and ids from 0 again.
TEST(SoundManagerProcessTest, EachEngineStartsWithAFreshManager) {
    for (int run = 0; run < 2; ++run) {
        EngineOptions o;
        o.echoLog = false;
        Engine engine(std::move(o));
        EXPECT_EQ(SoundManager::_instance, nullptr);
        EXPECT_FALSE(SoundManager::initialized);
        EXPECT_EQ(Audio::audioCounter, 0);
        EXPECT_EQ(SoundManager::PlayUISound(AudioClip::FromSamples("c", std::vector<float>(100))), 0);
        SoundManager::SetGlobalMusicVolume(0.2f);
    }
}

}  // namespace
