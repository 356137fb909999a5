#include "FreshSdlTicks.h"

#include <SDL_timer.h>

#include <atomic>

namespace {

// SDL's 64-bit count at which the clock seen through SDL_GetTicks() started; none (the real
// clock) while no FreshSdlTicks lives. The mixer's thread reads it too.
constexpr Uint64 kNone = ~Uint64{0};
std::atomic<Uint64> origin{kNone};

}  // namespace

// This program's SDL_GetTicks() comes before SDL's own in the dynamic link, so that SDL_mixer's
// calls and the game's come here; SDL calls its own internally and is not affected.
extern "C" Uint32 SDL_GetTicks(void) {
    Uint64 now = SDL_GetTicks64(), from = origin.load();
    if (from == kNone) return static_cast<Uint32>(now);
    Uint64 elapsed = now - from;
    return elapsed < FreshSdlTicks::kFirstMs ? 0 : static_cast<Uint32>(elapsed - FreshSdlTicks::kFirstMs + 1);
}

FreshSdlTicks::FreshSdlTicks() { origin.store(SDL_GetTicks64()); }

FreshSdlTicks::~FreshSdlTicks() { origin.store(kNone); }
