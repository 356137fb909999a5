/*
 * Checks how audio sources keep time, pause, mix their gain and stop, and how clips are loaded.
 * Most tests build a clip of known length with Tone, play it on the fixture's source and step 1/60
 * s frames, so positions can be worked out from frame counts. The last test makes its own engine
 * because it needs the assets directory.
 */
#include "EngineFixture.h"
#include "platform/AudioSource.h"

namespace {

// Clips made from samples run at 22050 samples a second, so Tone(0.4) holds 8820 samples.
AudioClipRef Tone(double seconds) {
    return AudioClip::FromSamples("tone", std::vector<float>(static_cast<std::size_t>(seconds * 22050), 0.1f));
}

class AudioTest : public EngineTest {
protected:
    void SetUp() override {
        Load("audio", [this](Scene& s) {
            source = &s.root().AddChild("speaker").AddComponent<AudioSource>();
            s.root().AddChild("ears").AddComponent<AudioListener>();
        });
    }
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, ClipPlaysForItsLengthInUnscaledTimeWhateverTheTimeScale) {
    source->clip = Tone(0.4);
    engine.time().SetTimeScale(0);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Frames(23);
    EXPECT_TRUE(source->isPlaying());
    Frames(1);  // 24 frames of 1/60 s: 0.4 s
    EXPECT_FALSE(source->isPlaying());

    source->loop = true;
    source->Play();
    // 30 frames are 0.5 s; the 0.4 s clip wraps once and stands at 0.1 s.
    Frames(30);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.1, 1e-6);
}

TEST_F(AudioTest, PausedAndGloballyPausedSourcesStandStill) {
    source->clip = Tone(2);
    source->Play();
    Frames(30);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    // The second spent paused adds nothing, so the position stays at the 0.5 s played before it.
    Frames(60);
    EXPECT_NEAR(source->time(), 0.5, 1e-6);
    source->UnPause();
    Frames(30);
    EXPECT_NEAR(source->time(), 1.0, 1e-6);

    // The global pause: still playing, but silent and standing still, even for a source started under it.
    engine.audio().SetPaused(true);
    AudioSource& late = engine.Find("ears")->AddComponent<AudioSource>();
    late.clip = Tone(0.1);
    late.Play();
    // Two seconds would finish both clips if the global pause let them run: late lasts 0.1 s and
    // source has 1 s left.
    Frames(120);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(late.isPlaying());
    EXPECT_NEAR(source->time(), 1.0, 1e-6);
    engine.audio().SetPaused(false);
    // 7 frames are about 0.117 s, just enough to end the 0.1 s clip.
    Frames(7);
    EXPECT_FALSE(late.isPlaying());
}

TEST_F(AudioTest, GainIsVolumeTimesListenerVolumeWithDistanceForSpatialSources) {
    source->clip = Tone(5);
    source->volume = 2.0f;  // passed on as it is
    engine.audio().SetListenerVolume(0.5f);
    source->Play();
    Frames(1);
    // 2.0 times the listener's 0.5 gives 1.0; the source is not spatial yet, so distance plays no
    // part.
    EXPECT_FLOAT_EQ(source->gain(), 1.0f);

    source->spatialBlend = 1;
    source->minDistance = 5;
    source->node().SetPosition({20, 0, 0});
    Frames(1);
    // Beyond minDistance the gain falls as minDistance over distance: 5 / 20 leaves a quarter. At
    // 3, inside minDistance, it is back to full.
    EXPECT_FLOAT_EQ(source->gain(), 1.0f * 5 / 20);
    source->node().SetPosition({3, 0, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(source->gain(), 1.0f);
}

TEST_F(AudioTest, SwitchingTheNodeOffStopsItsSourceAndNothingPlaysWithoutAClip) {
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    source->clip = Tone(5);
    source->Play();
    source->node().SetActive(false);
    // No frame runs in between: switching the node off stops the source within the call.
    EXPECT_FALSE(source->isPlaying());
    source->Play();  // on an inactive node
    EXPECT_FALSE(source->isPlaying());
}

TEST(AudioClipTest, ClipsFromAssetsKnowTheirLengthAndMissingOnesAreReported) {
    EngineOptions o;
    o.echoLog = false;
    o.assetsDirectory = PIZZACAB_ASSETS_DIR;
    Engine engine(std::move(o));
    AudioClipRef music = engine.audio().LoadClip("sounds/menu_music.ogg");
    ASSERT_NE(music, nullptr);
    EXPECT_NEAR(music->length(), 24.0, 0.01);
    EXPECT_EQ(music->name(), "menu_music");
    // Compares the references, so a second load must hand back the same clip object.
    EXPECT_EQ(engine.audio().LoadClip("sounds/menu_music.ogg"), music);  // loaded once

    EXPECT_EQ(engine.audio().LoadClip("sounds/none.ogg"), nullptr);
    EXPECT_TRUE(engine.log().Contains("Audio: cannot load " PIZZACAB_ASSETS_DIR "/sounds/none.ogg: cannot be opened"));
    // FromFile throws on data it cannot decode, whereas LoadClip answers a missing file with null
    // and a log line.
    EXPECT_THROW(AudioClip::FromFile("junk", {'n', 'o', 'p', 'e'}), std::runtime_error);
    EXPECT_NEAR(AudioClip::FromSamples("t", std::vector<float>(11025))->length(), 0.5, 1e-9);
}

}  // namespace
