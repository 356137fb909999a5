#pragma once

#include <cstdlib>

// Windows open on SDL's offscreen video driver and sound goes to its dummy driver, so that the
// tests that open a window run on machines with no display and no sound card.
inline void UseOffscreenDrivers() {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}
