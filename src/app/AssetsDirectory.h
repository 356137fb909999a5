#pragma once

#include <filesystem>

// Where the game's data files (the city, sounds, promotion pictures, icons) are:
// - $PIZZACAB_ASSETS, when set;
// - the checkout's assets folder, for a program run from the build directory it was built in;
// - else the installed share/pizzacab/assets, found from the program's own location
//   (/proc/self/exe), so that an installed game works wherever it was put, DESTDIR included,
//   and never reads the checkout it was built from.
std::filesystem::path AssetsDirectory();
