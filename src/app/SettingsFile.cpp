#include "app/SettingsFile.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/Settings.h"

namespace {

std::optional<std::string> AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value && value[0] == '/') return std::string(value);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> SettingsFile(const LaunchOptions& options) {
    if (options.config) return options.config;
    std::string folder;
    if (auto xdg = AbsoluteEnv("XDG_CONFIG_HOME")) {
        folder = *xdg;
    } else if (auto home = AbsoluteEnv("HOME")) {
        folder = *home + "/.config";
    } else {
        return std::nullopt;
    }
    std::string file = folder + "/pizzacab/config.json";
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) return std::nullopt;
    // A folder or a device at that name is refused by name, as --config refuses one, rather than
    // passed over while the player wonders why the settings do nothing.
    if (!std::filesystem::is_regular_file(status)) throw Settings::Error(file + ": is not a file");
    return file;
}
