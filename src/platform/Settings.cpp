#include "platform/Settings.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/TextFile.h"
#include "platform/ads/AdNetworks.h"
#include "platform/detail/JsonText.h"

namespace {

const char* TypeName(const Settings::Value& v) {
    static constexpr const char* kNames[] = {"true or false", "a whole number", "a number", "a string"};
    return kNames[v.index()];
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
        doc = detail::ParseJsonFile(file.string(), ReadTextFile(file.string()));
    } catch (const std::runtime_error& e) {
        throw Error(e.what());
    }
    if (!doc.is_object()) throw Error(file.string() + ": expected an object of settings");
    for (const auto& [key, v] : doc.items()) {
        Value value;
        if (v.is_boolean()) {
            value = v.get<bool>();
        } else if (v.is_number_integer() && v.get<std::int64_t>() == static_cast<int>(v.get<std::int64_t>())) {
            value = static_cast<int>(v.get<std::int64_t>());
        } else if (v.is_number()) {
            value = v.get<double>();
        } else if (v.is_string()) {
            value = v.get<std::string>();
        } else {
            throw Error(file.string() + ": setting \"" + key + "\" has a value of no setting's type");
        }
        Set(key, std::move(value), file.string());
    }
}
