#include "platform/Settings.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/TextFile.h"
#include "platform/ads/AdNetworks.h"
#include "platform/detail/JsonText.h"

namespace {

// Every setting there is fills about 2 KB; a settings file of more than a megabyte is not one.
constexpr std::size_t kMaxFileBytes = 1 << 20;

const char* TypeName(const Settings::Value& v) {
    static constexpr const char* kNames[] = {"true or false", "a whole number", "a number", "a string"};
    return kNames[v.index()];
}

// A whole number that fits no int stays a number, except for a whole-number setting, which
// refuses it by its range instead of reading a wrapped value.
Settings::Value ValueOf(const std::string& file, const std::string& key, const nlohmann::json& v,
                        const Settings& settings) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) {
        constexpr std::int64_t kLow = std::numeric_limits<int>::min(), kHigh = std::numeric_limits<int>::max();
        bool fits = v.is_number_unsigned() ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(kHigh)
                                           : v.get<std::int64_t>() >= kLow && v.get<std::int64_t>() <= kHigh;
        if (fits) return static_cast<int>(v.get<std::int64_t>());
        auto declared = settings.entries().find(key);
        if (declared != settings.entries().end() && std::holds_alternative<int>(declared->second.value)) {
            throw Settings::Error(file + ": setting \"" + key + "\" must be a whole number from " + std::to_string(kLow) +
                                  " to " + std::to_string(kHigh) + ", not " + v.dump());
        }
        return v.get<double>();
    }
    if (v.is_number()) return v.get<double>();
    throw Settings::Error(file + ": setting \"" + key + "\" has a value of no setting's type");
}

std::string JoinedChoices(const std::vector<std::string>& choices) {
    std::string text;
    for (const std::string& c : choices) text += (text.empty() ? "" : ", ") + c;
    return text;
}

}  // namespace

Settings Settings::WithPlatformDefaults() {
    Settings s;
    s.Declare("applicationId", std::string("com.pizzacab.taxi"), "the application identifier (package name)");
    s.Declare("pauseOnFocusLoss", true, "losing the window's focus during play presses the pause button");
    s.DeclareChoice("touchControls", "auto", {"auto", "always"},
                    "the on-screen driving buttons: auto (shown for touch, hidden after a few seconds of keyboard or "
                    "gamepad driving) or always");
    s.Declare("webConnectTimeoutSeconds", 5.0, "seconds a web request may take to connect");
    s.Declare("webTimeoutSeconds", 15.0, "seconds a web request may take in all");
    s.DeclareChoice("networkReachability", "system", {"system", "online", "offline"},
                    "whether a network is reachable: system (ask the system), online or offline (forced, for testers)");
    s.Declare("connectivityProbeUrl", std::string(),
              "the address the connectivity probe GETs; empty: the probe answers whether a network is reachable");
    s.Declare("connectivityProbeSeconds", 3.0, "seconds the connectivity probe waits for a 2xx answer");
    s.Declare("remoteConfigUrl", std::string(),
              "the remote configuration (a JSON object of numbers and booleans) downloaded at start; empty: none");
    AdNetworks::DeclareSettings(s);
    return s;
}

void Settings::Declare(const std::string& key, Value defaultValue, std::string meaning) {
    if (entries_.contains(key)) throw std::logic_error("setting '" + key + "' is declared twice");
    entries_[key] = {std::move(defaultValue), std::move(meaning), {}};
}

void Settings::DeclareChoice(const std::string& key, std::string defaultValue, std::vector<std::string> allowed,
                             std::string meaning) {
    if (std::find(allowed.begin(), allowed.end(), defaultValue) == allowed.end()) {
        throw std::logic_error("setting '" + key + "' defaults to a value it does not allow");
    }
    Declare(key, std::move(defaultValue), std::move(meaning));
    entries_[key].choices = std::move(allowed);
}

void Settings::Set(const std::string& key, Value value, const std::string& source) {
    auto it = entries_.find(key);
    if (it == entries_.end()) throw Error(source + ": unknown setting \"" + key + "\"");
    Value& current = it->second.value;
    // A whole number may stand for a number setting; nothing else changes type.
    if (std::holds_alternative<double>(current) && std::holds_alternative<int>(value)) {
        value = static_cast<double>(std::get<int>(value));
    }
    if (current.index() != value.index()) {
        throw Error(source + ": setting \"" + key + "\" must be " + TypeName(current) + ", not " + TypeName(value));
    }
    const std::vector<std::string>& choices = it->second.choices;
    if (!choices.empty() && std::find(choices.begin(), choices.end(), std::get<std::string>(value)) == choices.end()) {
        throw Error(source + ": setting \"" + key + "\" must be one of " + JoinedChoices(choices) + ", not \"" +
                    std::get<std::string>(value) + "\"");
    }
    current = std::move(value);
}

void Settings::LoadFile(const std::filesystem::path& file) {
    nlohmann::json doc;
    try {
        doc = detail::ParseJsonFile(file.string(), ReadTextFile(file.string(), kMaxFileBytes));
    } catch (const detail::JsonFileError& e) {
        // A fault inside a setting's value (a number beyond a double's range) names the setting.
        if (e.keys.empty()) throw Error(e.what());
        throw Error(file.string() + ":" + std::to_string(e.line) + ": setting \"" + e.keys.front() + "\": " + e.reason);
    } catch (const std::runtime_error& e) {
        throw Error(e.what());
    }
    if (!doc.is_object()) throw Error(file.string() + ": expected an object of settings");
    for (const auto& [key, v] : doc.items()) {
        try {
            Set(key, ValueOf(file.string(), key, v, *this), file.string());
        } catch (const nlohmann::json::exception& e) {
            // The checks above leave the library nothing to refuse; should it, the game still
            // stops with the file and the key rather than an unexplained end.
            throw Error(file.string() + ": setting \"" + key + "\": " + e.what());
        }
    }
}
