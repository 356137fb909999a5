#pragma once

#include <ctime>
#include <string>
#include <string_view>

// Writes F12's picture (`png`, the encoded file) into `folder` as a new file, never over an
// earlier one, of this run or of another game's: it is named by the local date and time it was
// taken, pizzacab-2024-05-01-14-30-05.png, with -2, -3, ... after the time when that name is
// taken (two pictures in one second, or a second game on the same folder). The file is created
// exclusively, so a name taken by another process between the look and the write is passed over
// too, and a link planted at a name is never written through. The new file's path, or empty
// with `why` filled.
std::string WriteNewScreenshot(const std::string& folder, std::string_view png, std::time_t taken, std::string& why);
