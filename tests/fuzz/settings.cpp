// The settings file (--config FILE), through a real file: the game's own declarations, then the
// file. It either loads, and every setting keeps its declared type, a choice one of its words and
// a number its range, or it is refused with a Settings::Error that names the file (and the line,
// when it names a setting). Any other exception is a fault.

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
        const std::string_view what = e.what();
        Require(what.starts_with(file.string() + ":"), std::string("a refusal names the file: ") + e.what());
        // A refusal of one setting names the line it stands on, as well as the file.
        if (what.find("setting \"") != std::string_view::npos) {
            const std::string_view rest = what.substr(file.string().size() + 1);
            const std::size_t digits = rest.find_first_not_of("0123456789");
            Require(digits != 0 && digits != std::string_view::npos && rest[digits] == ':',
                    std::string("a refused setting names its line: ") + e.what());
        }
        return 0;
    }
    for (const auto& [key, entry] : settings.entries()) {
        Require(entry.value.index() == declared.entries().at(key).value.index(),
                "setting \"" + key + "\" keeps its declared type");
        if (entry.range) {
            const double number = std::holds_alternative<int>(entry.value) ? std::get<int>(entry.value)
                                                                           : std::get<double>(entry.value);
            Require(entry.range->low <= number && number <= entry.range->high,
                    "setting \"" + key + "\" holds a number of its range");
        }
        if (entry.choices.empty()) continue;
        const std::string& word = std::get<std::string>(entry.value);
        Require(std::find(entry.choices.begin(), entry.choices.end(), word) != entry.choices.end(),
                "setting \"" + key + "\" holds one of its words, not \"" + word + "\"");
    }
    return 0;
}
