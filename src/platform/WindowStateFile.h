#pragma once

#include <filesystem>
#include <optional>
#include <string>

class Log;

// Where and how large the game's window was left, so that the next start opens it the same
// way. Sizes and positions are in the desktop's pixels (SDL's window coordinates); the size is
// the windowed size, kept while the window is fullscreen so that leaving fullscreen at the next
// start gives it back.
struct WindowState {
    int width = 1280, height = 720;
    // The top-left corner; absent when the window manager placed the window and it was never
    // read back, so the next start lets it place the window again.
    std::optional<int> x, y;
    bool fullscreen = false;

    bool operator==(const WindowState&) const = default;
};

// The window's state in `window.json` of the data directory, apart from prefs.json so that the
// game's prefs stay the game's:
//   {"format": 1, "width": 1280, "height": 720, "x": 100, "y": 80, "fullscreen": false}
// Written by atomic replacement, as prefs.json is. A file that is missing reads as nothing; one
// that cannot be read or does not hold a window's state reads as nothing too, with one log line
// naming it: a window that opens in the default place is never a reason to stop the game.
class WindowStateFile {
public:
    static constexpr int kFormat = 1;
    static constexpr const char* kFileName = "window.json";
    // The sizes a window may be restored at, in pixels each way; anything else is not the
    // window's.
    static constexpr int kMinSide = 100, kMaxSide = 99999;

    explicit WindowStateFile(std::filesystem::path directory) : path_(std::move(directory) / kFileName) {}

    std::optional<WindowState> Read(Log& log) const;
    // Empty on success, else what failed. Only the process that holds the data directory's lock
    // may write.
    std::string Write(const WindowState& state) const;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
