#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Reading the text files the game is given (scripts, the city, the settings).

// The size a reader allows when it names none, in bytes: far more than any text file of the
// game's own holds, and little enough to keep in memory at once.
constexpr std::size_t kTextFileMaxBytes = 1 << 20;

// The whole of a file, read only when it is a regular file (links are followed) of at most
// `maxBytes`: a FIFO, a device such as /dev/zero or a folder in its place would stall the start
// or fill the memory. The open does not wait. Throws std::runtime_error naming the file and what
// is wrong ("FILE is a FIFO, not a regular file").
std::string ReadTextFile(const std::string& file, std::size_t maxBytes = kTextFileMaxBytes);

struct Word {
    std::string text;
    bool quoted = false;  // written as "a text in double quotes" (\" and \\ inside)
};

// A line's blank-separated words; '#' at the start of a word ends the line (a comment).
// Throws std::invalid_argument("a quoted text is not closed").
std::vector<Word> SplitWords(std::string_view line);
