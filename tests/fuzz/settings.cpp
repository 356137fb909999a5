// The settings file (--config FILE), through a real file: the game's own declarations, then the
// file. It either loads, and every setting keeps its declared type and a choice one of its words,
// or it is refused with a Settings::Error that names the file. Any other exception is a fault.

#include <algorithm>

#include "FuzzSupport.h"
#include "platform/Settings.h"
#include "scenes/SceneList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchDirectory folder("settings");
    const std::filesystem::path file = folder.path() / "config.json";
    WriteFile(file, TextOf(data, size));

    Settings declared = Settings::WithPlatformDefaults();
    DeclareGameSettings(declared);
    Settings settings = declared;
    try {
        settings.LoadFile(file);
    } catch (const Settings::Error& e) {
        Require(std::string_view(e.what()).starts_with(file.string() + ":"),
                std::string("a refusal names the file: ") + e.what());
        return 0;
    }
    for (const auto& [key, entry] : settings.entries()) {
        Require(entry.value.index() == declared.entries().at(key).value.index(),
                "setting \"" + key + "\" keeps its declared type");
        if (entry.choices.empty()) continue;
        const std::string& word = std::get<std::string>(entry.value);
        Require(std::find(entry.choices.begin(), entry.choices.end(), word) != entry.choices.end(),
                "setting \"" + key + "\" holds one of its words, not \"" + word + "\"");
    }
    return 0;
}
