#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "FreshSdlTicks.h"
#include "frontend/SdlAudioOutput.h"
#include "frontend/VorbisStream.h"
#include "platform/AudioSource.h"
#include "platform/Engine.h"

namespace {

// How long a test waits for the mixer's thread (which runs at the pace of the sound, on SDL's
// dummy driver) before it gives up; only a fault ever waits this long.
constexpr Uint32 kPatienceMs = 20000;

// Long clips streamed through SDL_mixer, as heard: the device's mixed output is recorded after
// all mixing (Mix_SetPostMix) and held against SDL_mixer's own whole decode of the clip.
class SdlAudioOutputStreamTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }

    // Opens the output streaming Ogg Vorbis clips from `streamFromSeconds` (0: every one).
    void OpenOutput(double streamFromSeconds) {
        auto opened = streamFromSeconds < 0 ? SdlAudioOutput::Open(engine.log()) : SdlAudioOutput::Open(engine.log(), streamFromSeconds);
        ASSERT_NE(opened, nullptr) << engine.log().lines().back().text;
        output = opened.get();
        engine.audio().SetOutput(std::move(opened));
        engine.scenes().Register("s", [](Scene& s) { s.root().AddChild("speakers"); });
        engine.LoadScene("s");
        Mix_SetPostMix(Record, this);
    }
    ~SdlAudioOutputStreamTest() override {
        Mix_SetPostMix(nullptr, nullptr);
        engine.audio().SetOutput(std::make_unique<SilentAudioOutput>());
    }

    AudioSource& NewSource(const char* clip, bool loop) {
        AudioSource& s = engine.Find("speakers")->AddComponent<AudioSource>();
        s.clip = engine.audio().LoadClip(clip);
        s.loop = loop;
        return s;
    }

    static void Record(void* udata, Uint8* stream, int len) {
        auto* self = static_cast<SdlAudioOutputStreamTest*>(udata);
        std::lock_guard lock(self->recordedLock);
        self->recorded.insert(self->recorded.end(), stream, stream + len);
    }

    // The mixed output from its first sound on, once `bytes` of it have been heard; empty when
    // they never came.
    std::vector<std::uint8_t> Heard(std::size_t bytes) {
        for (Uint32 start = SDL_GetTicks(); SDL_GetTicks() - start < kPatienceMs; SDL_Delay(10)) {
            std::lock_guard lock(recordedLock);
            auto first = std::find_if(recorded.begin(), recorded.end(), [](std::uint8_t b) { return b != 0; });
            if (recorded.end() - first >= static_cast<std::ptrdiff_t>(bytes)) return {first, first + static_cast<std::ptrdiff_t>(bytes)};
        }
        return {};
    }

    template <class Done>
    bool WaitFor(Done done) {
        for (Uint32 start = SDL_GetTicks(); SDL_GetTicks() - start < kPatienceMs; SDL_Delay(5)) {
            if (done()) return true;
        }
        return false;
    }

    // SDL_mixer's whole decode of a clip.
    static std::vector<std::uint8_t> WholeDecode(const AudioClip& clip) {
        const auto& bytes = clip.bytes();
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        if (!chunk) return {};
        std::vector<std::uint8_t> samples(chunk->abuf, chunk->abuf + chunk->alen);
        Mix_FreeChunk(chunk);
        return samples;
    }

    // The samples from the first sound on, those before it moved to the end: a loop's period as
    // heard from its first sound.
    static std::vector<std::uint8_t> FromFirstSound(std::vector<std::uint8_t> samples) {
        std::rotate(samples.begin(), std::find_if(samples.begin(), samples.end(), [](std::uint8_t b) { return b != 0; }), samples.end());
        return samples;
    }

    Engine engine{[] {
        EngineOptions o;
        o.echoLog = false;
        o.assetsDirectory = PIZZACAB_ASSETS_DIR;
        return o;
    }()};
    SdlAudioOutput* output = nullptr;
    std::mutex recordedLock;
    std::vector<std::uint8_t> recorded;
};

TEST_F(SdlAudioOutputStreamTest, MusicPlaysOnItsChannelFromItsFirstFrameAndSoundsAsDecodedWhole) {
    OpenOutput(-1);  // the game's own choice of what streams
    AudioSource& music = NewSource("sounds/menu_music.ogg", true);
    ASSERT_NE(music.clip, nullptr);
    music.Play();
    engine.Frame(1.0 / 60);
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_EQ(VorbisStream::Live(), 1);  // streamed, not decoded whole

    std::vector<std::uint8_t> whole = FromFirstSound(WholeDecode(*music.clip));
    std::vector<std::uint8_t> heard = Heard(44100 * 4 / 2);  // half a second
    ASSERT_FALSE(heard.empty()) << "the music was never heard";
    EXPECT_TRUE(std::equal(heard.begin(), heard.end(), whole.begin()));

    music.Stop();
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(VorbisStream::Live(), 0);
}

// A clip streamed from its first second: a short one shows its ends within the test.
TEST_F(SdlAudioOutputStreamTest, AStreamedLoopRunsOnWithoutAGapAndOneThatDoesNotLoopEndsAndIsFreed) {
    OpenOutput(0);
    AudioSource& click = NewSource("sounds/button_click.ogg", true);
    click.Play();
    std::vector<std::uint8_t> pass = FromFirstSound(WholeDecode(*click.clip));
    ASSERT_GT(pass.size(), 0u);
    std::vector<std::uint8_t> heard = Heard(3 * pass.size());
    ASSERT_FALSE(heard.empty()) << "the clip was never heard";
    for (std::size_t k = 0; k < 3; ++k) {
        auto begin = heard.begin() + static_cast<std::ptrdiff_t>(k * pass.size());
        EXPECT_TRUE(std::equal(pass.begin(), pass.end(), begin)) << "pass " << k;
    }
    click.Stop();
    EXPECT_EQ(VorbisStream::Live(), 0);

    AudioSource& once = NewSource("sounds/button_click.ogg", false);
    once.Play();
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_EQ(VorbisStream::Live(), 1);
    // The mixer marks the channel stopped a moment before it frees the stream, on its own
    // thread: the wait is for the stream to go.
    EXPECT_TRUE(WaitFor([] { return VorbisStream::Live() == 0; })) << "the clip never ended, or its stream was never freed";
    EXPECT_EQ(Mix_Playing(-1), 0);
}

// Started under the global pause, the music holds its place until the pause ends: what is heard
// then is the clip from its first sample. It starts in the first millisecond of SDL's clock, as
// it may at a start of the game, where the mixer would take a pause for none.
TEST_F(SdlAudioOutputStreamTest, MusicStartedUnderTheGlobalPauseWaitsAtItsFirstSample) {
    OpenOutput(-1);
    engine.audio().SetPaused(true);
    AudioSource& music = NewSource("sounds/menu_music.ogg", true);
    {
        FreshSdlTicks fresh;
        music.Play();
    }
    EXPECT_EQ(Mix_Paused(-1), 1);
    // Ten device buffers mixed under the pause: none of them may take the clip's samples.
    ASSERT_TRUE(WaitFor([this] {
        std::lock_guard lock(recordedLock);
        return recorded.size() >= 10 * 4096;
    }));
    {
        std::lock_guard lock(recordedLock);
        EXPECT_TRUE(std::all_of(recorded.begin(), recorded.end(), [](std::uint8_t b) { return b == 0; }));
    }
    engine.audio().SetPaused(false);
    std::vector<std::uint8_t> whole = FromFirstSound(WholeDecode(*music.clip));
    std::vector<std::uint8_t> heard = Heard(44100 * 4 / 4);
    ASSERT_FALSE(heard.empty()) << "the music was never heard";
    EXPECT_TRUE(std::equal(heard.begin(), heard.end(), whole.begin()));
}

TEST_F(SdlAudioOutputStreamTest, ClosingTheOutputFreesTheStreamsStillPlaying) {
    OpenOutput(-1);
    NewSource("sounds/menu_music.ogg", true).Play();
    NewSource("sounds/gameplay_music.ogg", true).Play();  // a crossfade: two musics at once
    AudioSource& paused = NewSource("sounds/gameplay_music.ogg", false);
    paused.Play();
    paused.Pause();
    EXPECT_EQ(Mix_Playing(-1), 3);
    EXPECT_EQ(VorbisStream::Live(), 3);
    engine.audio().SetOutput(std::make_unique<SilentAudioOutput>());
    EXPECT_EQ(VorbisStream::Live(), 0);
}

// A long clip that cannot be streamed says why in the same words as a short one decoded whole.
TEST_F(SdlAudioOutputStreamTest, AnUndecodableLongClipIsReportedAsAShortOneIs) {
    OpenOutput(-1);
    std::vector<std::uint8_t> bytes = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<std::string> why;
    for (double seconds : {1.0, 30.0}) {
        AudioSource& s = engine.Find("speakers")->AddComponent<AudioSource>();
        s.clip = std::make_shared<AudioClip>("broken", seconds, bytes);
        s.Play();
        EXPECT_EQ(Mix_Playing(-1), 0);
        ASSERT_FALSE(engine.log().lines().empty());
        why.push_back(engine.log().lines().back().text);
    }
    EXPECT_EQ(why[0].rfind("Audio: cannot decode 'broken': ", 0), 0u) << why[0];
    EXPECT_EQ(why[1], why[0]);
    EXPECT_EQ(VorbisStream::Live(), 0);
}

}  // namespace
