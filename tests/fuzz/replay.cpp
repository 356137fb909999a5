// The reading of a replay file, which a player may hand over from anywhere: a file is played or
// refused with one line naming it, and what is read writes back to the same frames. The input is
// sealed with its checksum before it is read (its last 8 bytes are the checksum of what comes
// before them), so that the fuzzer explores the header and the frames, not only the seal.

#include <bit>

#include "FuzzSupport.h"
#include "platform/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(TextOf(data, size));
    std::uint64_t seal = ReplayHash(bytes);
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>((seal >> (8 * i)) & 0xFF));
    Replay replay;
    try {
        replay = DecodeReplay(bytes, "fuzz.pzreplay");
    } catch (const ReplayError& e) {
        std::string line = e.what();
        Require(line.rfind("fuzz.pzreplay: ", 0) == 0, "a refusal names the file: " + line);
        Require(line.find('\n') == std::string::npos, "a refusal is one line: " + line);
        return 0;
    }
    Require(replay.levelFrame <= replay.frames.size(), "the level lies within the frames");
    ReplayFrameStream frames;
    for (const Replay::Frame& f : replay.frames) frames.Add(f.step, f.fed);
    Replay again = DecodeReplay(EncodeReplay(replay, frames), "again.pzreplay");
    Require(again.frames.size() == replay.frames.size(), "a replay writes back to as many frames");
    for (std::size_t i = 0; i < again.frames.size(); ++i) {
        Require(std::bit_cast<std::uint64_t>(again.frames[i].step) == std::bit_cast<std::uint64_t>(replay.frames[i].step),
                "a frame's step writes back to the bit");
        Require(again.frames[i].fed.size() == replay.frames[i].fed.size(), "a frame writes back its inputs");
    }
    Require(again.prefs == replay.prefs && again.settings == replay.settings, "the start writes back");
    return 0;
}
