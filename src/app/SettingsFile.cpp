#include "app/SettingsFile.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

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
    // Whatever stands at that name is read, a folder too: it then fails with its name, rather
    // than being passed over in silence while the player wonders why the settings do nothing.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    return file;
}
