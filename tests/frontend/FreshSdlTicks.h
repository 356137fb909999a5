#pragma once

#include <SDL_stdinc.h>

// While one lives, SDL_GetTicks() reads as in a game whose SDL started its clock at the moment
// the FreshSdlTicks was made: what the mixer (and the game) does in the clock's first
// millisecond can be tried at any point of a test, not only when the test happens to run first
// in its process. That first millisecond is drawn out to kFirstMs milliseconds, so that a call
// which does some work before the part under test (opening a stream, say) still falls in it,
// on a slow machine too. SDL's own timing (its audio thread's pace, SDL_Delay) goes on unchanged.
class FreshSdlTicks {
public:
    static constexpr Uint64 kFirstMs = 50;

    FreshSdlTicks();
    ~FreshSdlTicks();
    FreshSdlTicks(const FreshSdlTicks&) = delete;
    FreshSdlTicks& operator=(const FreshSdlTicks&) = delete;
};
