#pragma once

#include <iosfwd>

// The whole program: reads the command line, sets up the engine and the game's scenes, and runs
// the chosen loop. Returns the process's exit code.
int RunGame(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
