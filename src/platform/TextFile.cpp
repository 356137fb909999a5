/*
 * Reads small files whole and splits lines into words, reporting failures as exceptions.
 */
#include "platform/TextFile.h"

#include <cctype>

#include "platform/detail/AtomicFile.h"

std::string ReadTextFile(const std::string& file, std::size_t maxBytes) {
    detail::SmallFileRead read = detail::ReadSmallRegularFile(file, maxBytes);
    if (read.outcome == detail::SmallFileRead::Outcome::kRead) return std::move(read.text);
    throw std::runtime_error(read.outcome == detail::SmallFileRead::Outcome::kAbsent ? file + ": no such file"
                                                                                       : read.problem);
}

std::vector<Word> SplitWords(std::string_view line) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        // Tested only where a word starts, so a#b stays one word.
        if (line[i] == '#') break;
        Word w;
        if (line[i] == '"') {
            w.quoted = true;
            for (++i;; ++i) {
                if (i >= line.size()) throw std::invalid_argument("a quoted text is not closed");
                if (line[i] == '"') break;
                // The backslash is dropped and the next character taken as it is, so an escaped
                // quote does not close the text.
                if (line[i] == '\\' && i + 1 < line.size()) ++i;
                w.text += line[i];
            }
            // Steps past the closing quote. No blank need follow: "a"b gives two words, and ""
            // gives an empty quoted one.
            ++i;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) w.text += line[i++];
        }
        words.push_back(std::move(w));
    }
    return words;
}
