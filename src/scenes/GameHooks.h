#pragma once

// What automation scripts may set in the game: `set mode N` (1 free roam, 2 test, 3 career,
// 4 mission), read by the game-play scene when it loads.
void SetGameMode(int mode);
