#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Reading the game's line-based text files (scripts, the city).

// The whole of a file; throws std::runtime_error("FILE: cannot be read").
std::string ReadTextFile(const std::string& file);

struct Word {
    std::string text;
    bool quoted = false;  // written as "a text in double quotes" (\" and \\ inside)
};

// A line's blank-separated words; '#' at the start of a word ends the line (a comment).
// Throws std::invalid_argument("a quoted text is not closed").
std::vector<Word> SplitWords(std::string_view line);
