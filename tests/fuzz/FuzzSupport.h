#pragma once

// What the harnesses of tests/fuzz share: the check that turns a broken property into a crash
// libFuzzer keeps, the text of an input, the shape of an error line, and a scratch folder for
// the readers that take only a file.

#include <stdlib.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

// A property that the input broke: says which and aborts, so that libFuzzer saves the input.
inline void Require(bool holds, const std::string& what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: broken: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

inline std::string_view TextOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The lines that std::getline sees in a text: a last line without its newline counts too.
inline int LineCount(std::string_view text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines + (!text.empty() && text.back() != '\n');
}

// Whether an error reads "FILE:LINE: what" with LINE one of the text's lines (0 only when the
// text has none), as every refusal of a line-based file must.
inline bool NamesFileAndLine(std::string_view message, const std::string& file, int lines) {
    if (!message.starts_with(file + ":")) return false;
    message.remove_prefix(file.size() + 1);
    std::size_t digits = 0;
    long line = 0;
    while (digits < message.size() && digits < 10 && std::isdigit(static_cast<unsigned char>(message[digits]))) {
        line = line * 10 + (message[digits++] - '0');
    }
    if (digits == 0 || digits >= message.size() || message[digits] != ':') return false;
    return line <= lines && (line >= 1 || lines == 0);
}

inline void WriteFile(const std::filesystem::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    Require(static_cast<bool>(out.flush()), "cannot write " + file.string());
}

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A folder of this process's own, removed when the fuzzer exits. It is in memory (/dev/shm)
// where the machine has that, since the prefs store syncs every file it writes.
class ScratchDirectory {
public:
    explicit ScratchDirectory(const std::string& name) {
        std::error_code error;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::string pattern = (base / ("pizzacab-fuzz-" + name + "-XXXXXX")).string();
        Require(::mkdtemp(pattern.data()) != nullptr, "cannot make a folder like " + pattern);
        path_ = pattern;
    }
    ~ScratchDirectory() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Empties the folder for the next input.
    void Clear() const {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(path_, error)) {
            std::filesystem::remove_all(entry.path(), error);
        }
    }

private:
    std::filesystem::path path_;
};
