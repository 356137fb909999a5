#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/ui/KeyBindings.h"

class Log;

// The player's key and pad bindings in `controls.json` of the data directory, one member per
// action holding its places in order, an empty string for an empty place:
//   {"format": 1, "accelerate": ["Up", "W", "DPadUp"], "brake": [...], "steerLeft": [...],
//    "steerRight": [...], "handbrake": ["Space", "", ""], "pause": ["Escape", "", "PadStart"]}
// Written by atomic replacement, as prefs.json is, and only by the holder of the data
// directory's lock. A missing file reads as nothing; one that cannot be read or does not hold a
// whole set of bindings (a member missing or unknown, a name the game does not read, a key bound
// twice or where KeyBindings refuses it) reads as nothing too, with one log line naming the file
// and the line: the game then drives with the defaults, and the file stays until the player
// changes a binding.
class ControlsFile {
public:
    static constexpr int kFormat = 1;
    static constexpr const char* kFileName = "controls.json";

    explicit ControlsFile(std::filesystem::path directory) : path_(std::move(directory) / kFileName) {}

    std::optional<KeyBindings> Read(Log& log) const;
    // The bindings a controls.json's text holds, read as Read reads the file (fileName names it in
    // the log line of a text that holds no whole set).
    static std::optional<KeyBindings> Parse(const std::string& text, const std::string& fileName, Log& log);
    // Empty on success, else what failed.
    std::string Write(const KeyBindings& bindings) const;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
