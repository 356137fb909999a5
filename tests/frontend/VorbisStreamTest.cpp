/*
 * Checks that a VorbisStream hands out the same bytes as SDL_mixer's own decode of the clip. Each
 * clip is read into memory, decoded whole through the open mixer, then pulled from the stream in
 * slices and compared byte for byte. The fixture opens the audio device before each test, because
 * SDL_mixer converts a loaded clip to the device's format and the comparison needs both sides in
 * that one format.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "frontend/VorbisStream.h"

namespace {

// Given to both the device and the streams. A frame is two 16-bit channels, 4 bytes, so 1024
// frames are 4096 bytes.
constexpr VorbisStream::Format kMixer{44100, AUDIO_S16SYS, 2, 1024};

std::vector<std::uint8_t> Asset(const std::string& path) {
    std::ifstream in(std::string(PIZZACAB_ASSETS_DIR) + "/" + path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A streamed clip against SDL_mixer's whole decode of the same file, on the dummy driver.
class VorbisStreamTest : public ::testing::Test {
protected:
    // Must come before SDL_InitSubSystem, which picks its driver from this variable. The final 1
    // overrides a value already set.
    static void SetUpTestSuite() { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(kMixer.rate, static_cast<Uint16>(kMixer.format), kMixer.channels, kMixer.deviceFrames), 0)
            << Mix_GetError();
    }
    void TearDown() override {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    static std::vector<std::uint8_t> WholeDecode(const std::vector<std::uint8_t>& bytes) {
        // SDL reads straight from `bytes` without copying it, so the vector must outlive this
        // call. The final 1 makes SDL_mixer close the reader, on failure as well.
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        if (!chunk) return {};
        std::vector<std::uint8_t> samples(chunk->abuf, chunk->abuf + chunk->alen);
        Mix_FreeChunk(chunk);
        return samples;
    }

    // `total` bytes of the stream, asked for `slice` bytes at a time as the mixer would.
    static std::vector<std::uint8_t> Pull(VorbisStream& stream, std::size_t total, int slice) {
        std::vector<std::uint8_t> out(total);
        for (std::size_t at = 0; at < total;) {
            // The last request is cut to what remains: 10000 bytes in slices of 4096 are asked for
            // as 4096, 4096 and 1808.
            int n = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(slice), total - at));
            stream.Fill(out.data() + at, n);
            at += static_cast<std::size_t>(n);
        }
        return out;
    }
};

struct Case {
    const char* clip;
    int slice;  // bytes the mixer asks for at a time
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.clip << " in slices of " << c.slice << " bytes"; }

class VorbisStreamSamplesTest : public VorbisStreamTest, public ::testing::WithParamInterface<Case> {};

TEST_P(VorbisStreamSamplesTest, GivesTheWholeDecodesSamplesThenLoopsOrFallsSilent) {
    std::vector<std::uint8_t> bytes = Asset(GetParam().clip);
    std::vector<std::uint8_t> whole = WholeDecode(bytes);
    ASSERT_GT(whole.size(), 0u) << Mix_GetError();
    int slice = GetParam().slice;

    auto once = VorbisStream::Open(bytes, false, kMixer);
    ASSERT_NE(once, nullptr);
    EXPECT_GE(once->expectedBytes(), static_cast<std::int64_t>(whole.size()));
    EXPECT_EQ(Pull(*once, whole.size(), slice), whole);
    // Reads on from where the last Pull stopped, so these 8192 bytes all lie past the clip's end.
    std::vector<std::uint8_t> after = Pull(*once, 8192, slice);
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](std::uint8_t b) { return b == 0; }));
    EXPECT_TRUE(once->finished());

    // Looping, the first sample follows the last with nothing between, pass after pass.
    auto looped = VorbisStream::Open(bytes, true, kMixer);
    ASSERT_NE(looped, nullptr);
    std::vector<std::uint8_t> threePasses = Pull(*looped, 3 * whole.size(), slice);
    for (int pass = 0; pass < 3; ++pass) {
        // Pass 2 of a 1000-byte clip would start at byte 2000. Slices run on across these borders
        // unless the clip's size is a multiple of the slice.
        auto begin = threePasses.begin() + static_cast<std::ptrdiff_t>(pass * whole.size());
        EXPECT_TRUE(std::equal(begin, begin + static_cast<std::ptrdiff_t>(whole.size()), whole.begin())) << "pass " << pass;
    }
    EXPECT_FALSE(looped->finished());
}

// In frames, the slices are 1024 (the device's own buffer), 1000 and 16.
INSTANTIATE_TEST_SUITE_P(Clips, VorbisStreamSamplesTest,
                         ::testing::Values(Case{"sounds/menu_music.ogg", 4096}, Case{"sounds/gameplay_music.ogg", 4096},
                                           Case{"sounds/button_click.ogg", 4096}, Case{"sounds/thank_you.ogg", 1000 * 4},
                                           Case{"sounds/letter_tick.ogg", 64}));

TEST_F(VorbisStreamTest, BytesThatAreNoOggVorbisStreamOpenNothingAndLeaveNothingBehind) {
    std::vector<std::uint8_t> click = Asset("sounds/button_click.ogg");
    std::vector<std::uint8_t> cut(click.begin(), click.begin() + 40);  // the first page only, cut short
    std::vector<std::uint8_t> garbage = {'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8};
    for (const auto& bytes : {cut, garbage, std::vector<std::uint8_t>{}}) {
        EXPECT_EQ(VorbisStream::Open(bytes, true, kMixer), nullptr);
    }
    EXPECT_EQ(VorbisStream::Live(), 0);
}

}  // namespace
