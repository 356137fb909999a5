#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

// The diagnostic log. Lines go to stderr (unless muted) and the most recent ones are kept in
// memory, so that tests and automation scripts can look for them. The player never sees them.
class Log {
public:
    enum class Level { Info, Error, Exception };
    struct Line {
        Level level;
        std::string text;
    };
    static constexpr std::size_t kKeptLines = 20000;

    void Info(std::string text) { Write(Level::Info, std::move(text)); }
    void Error(std::string text) { Write(Level::Error, std::move(text)); }
    void Exception(std::string text) { Write(Level::Exception, std::move(text)); }

    bool Contains(std::string_view fragment) const;
    const std::deque<Line>& lines() const { return lines_; }
    // Lines written since the log began, kept or not: once kKeptLines are kept the count of
    // lines() stays put, so a reader that follows the log counts by this.
    std::uint64_t written() const { return written_; }
    void SetEcho(bool toStderr) { echo_ = toStderr; }

private:
    void Write(Level level, std::string text);

    std::deque<Line> lines_;
    std::uint64_t written_ = 0;
    bool echo_ = true;
};
