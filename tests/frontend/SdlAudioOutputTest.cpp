#include <gtest/gtest.h>

#include <SDL_mixer.h>
#include <cstdlib>
#include <functional>

#include "FreshSdlTicks.h"
#include "frontend/SdlAudioOutput.h"
#include "platform/AudioSource.h"
#include "platform/Engine.h"

namespace {

// The game's sound end to end on SDL_mixer, under SDL's dummy driver (no sound card needed).
class SdlAudioOutputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }

    SdlAudioOutputTest() : engine([] {
        EngineOptions o;
        o.echoLog = false;
        o.assetsDirectory = PIZZACAB_ASSETS_DIR;
        return o;
    }()) {
        auto opened = SdlAudioOutput::Open(engine.log());
        // The raw pointer is taken before the move, since the engine's audio owns the output
        // afterwards. It stays null when opening fails, which the tests assert on first.
        output = opened.get();
        if (opened) engine.audio().SetOutput(std::move(opened));
        engine.scenes().Register("s", [](Scene& s) { s.root().AddChild("speakers"); });
        engine.LoadScene("s");
    }

    AudioSource& NewSource(const char* clip) {
        AudioSource& s = engine.Find("speakers")->AddComponent<AudioSource>();
        s.clip = engine.audio().LoadClip(clip);
        return s;
    }

    Engine engine;
    SdlAudioOutput* output = nullptr;
};

TEST_F(SdlAudioOutputTest, SourcesPlayPauseAndStopOnMixerChannels) {
    ASSERT_NE(output, nullptr) << engine.log().lines().back().text;
    AudioSource& music = NewSource("sounds/menu_music.ogg");
    ASSERT_NE(music.clip, nullptr);
    music.loop = true;
    music.volume = 0.5f;
    engine.audio().SetListenerVolume(0.5f);
    music.Play();
    engine.Frame(1.0 / 60);

    // The voice the source plays on is the only playing channel.
    int playing = Mix_Playing(-1);
    EXPECT_EQ(playing, 1);
    int channel = -1;
    for (int c = 0; c < output->channelCount(); ++c) {
        if (Mix_Playing(c)) channel = c;
    }
    // With no channel found this stops the test: SDL_mixer takes -1 as all channels, so the volume
    // check would read an average.
    ASSERT_GE(channel, 0);
    EXPECT_EQ(Mix_Volume(channel, -1), 32);  // 0.5 x 0.5 of MIX_MAX_VOLUME (128)

    // 4.0 x 1.0 of 128 would be 512; the expected reading is 128.
    music.volume = 4.0f;  // above 1 the mixer's range tops out
    engine.audio().SetListenerVolume(1.0f);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME);

    music.Pause();
    EXPECT_TRUE(Mix_Paused(channel));
    engine.audio().SetPaused(true);
    music.UnPause();
    EXPECT_TRUE(Mix_Paused(channel));  // the global pause still holds it
    engine.audio().SetPaused(false);
    EXPECT_FALSE(Mix_Paused(channel));

    music.Stop();
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlAudioOutputTest, BurstsOfTicksGetChannelsAndTheGlobalPauseCoversNewOnes) {
    ASSERT_NE(output, nullptr);
    engine.audio().SetPaused(true);
    std::vector<AudioSource*> ticks;
    // Seventy is far beyond the 8 channels SDL_mixer starts with, so the output has to allocate
    // more.
    for (int i = 0; i < 70; ++i) {
        ticks.push_back(&NewSource("sounds/conversation_male_02.ogg"));
        ticks.back()->Play();
    }
    EXPECT_GE(output->channelCount(), 70);
    // Mix_Playing counts paused channels too, hence 70 both here and in the paused count.
    EXPECT_EQ(Mix_Playing(-1), 70);
    EXPECT_EQ(Mix_Paused(-1), 70);  // started under the global pause: silent
    engine.audio().SetPaused(false);
    EXPECT_EQ(Mix_Paused(-1), 0);
}

// A pause holds however soon after SDL starts its clock it comes (in the clock's first
// millisecond the mixer would take it for none): the global pause or a source's own, over a
// clip decoded whole or streamed, started under the pause or playing before it.
TEST_F(SdlAudioOutputTest, APauseInTheFirstMillisecondOfSdlsClockHolds) {
    ASSERT_NE(output, nullptr);
    struct Case {
        const char* what;
        const char* clip;  // level_complete is decoded whole, the music streamed
        std::function<void(AudioSource&)> before, pauseIt;
    };
    auto play = [](AudioSource& s) { s.Play(); };
    auto pauseAll = [this](AudioSource&) { engine.audio().SetPaused(true); };
    const Case cases[] = {
        {"a clip started under the global pause", "sounds/level_complete.ogg", pauseAll, play},
        {"music started under the global pause", "sounds/menu_music.ogg", pauseAll, play},
        {"the global pause over a playing clip", "sounds/level_complete.ogg", play, pauseAll},
        {"the global pause over playing music", "sounds/menu_music.ogg", play, pauseAll},
        {"a source's pause over a playing clip", "sounds/level_complete.ogg", play, [](AudioSource& s) { s.Pause(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioSource& s = NewSource(c.clip);
        ASSERT_NE(s.clip, nullptr);
        s.loop = true;  // it plays on until stopped, however slow the machine
        c.before(s);
        {
            FreshSdlTicks fresh;
            c.pauseIt(s);
        }
        EXPECT_EQ(Mix_Playing(-1), 1);
        EXPECT_EQ(Mix_Paused(-1), 1);
        s.Stop();
        engine.audio().SetPaused(false);
    }
}

TEST_F(SdlAudioOutputTest, UndecodableClipIsReportedAndPlaysNothing) {
    ASSERT_NE(output, nullptr);
    AudioSource& s = engine.Find("speakers")->AddComponent<AudioSource>();
    // A RIFF/WAVE header with no format or sample chunk after it.
    std::vector<std::uint8_t> bytes = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    s.clip = std::make_shared<AudioClip>("broken", 1.0, bytes);
    s.Play();
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_TRUE(engine.log().Contains("Audio: cannot decode 'broken'"));
}

}  // namespace
