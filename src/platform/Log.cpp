/*
 * Appends lines to a bounded queue, echoing them to stderr unless muted, and searches what the
 * queue still holds.
 */
#include "platform/Log.h"

#include <cstdio>

bool Log::Contains(std::string_view fragment) const {
    for (const Line& line : lines_) {
        if (line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

void Log::Write(Level level, std::string text) {
    if (echo_) {
        // Indexed by Level's value, so the order must match the enum.
        static constexpr const char* kLabels[] = {"info", "error", "exception"};
        std::fprintf(stderr, "[%s] %s\n", kLabels[static_cast<int>(level)], text.c_str());
    }
    lines_.push_back({level, std::move(text)});
    ++written_;
    if (lines_.size() > kKeptLines) lines_.pop_front();
}
