#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"

// Runs the whole program in this process, as `args` would on the command line (args[0] is the
// program's name), with its standard output and error written into `out` and `err`, which are
// emptied first. Its exit code.
inline int RunProgram(const std::vector<std::string>& args, std::ostringstream& out, std::ostringstream& err) {
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    out.str("");
    err.str("");
    return RunGame(static_cast<int>(argv.size()), argv.data(), out, err);
}
