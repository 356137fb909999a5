/*
 * Holds a map from key to entry that is filled in two phases: declarations put in each default
 * with its type and its allowed words or range, and overrides then replace only the value. A file
 * is parsed as JSON, each member is turned into one of the four value types, and Set checks it
 * against the declared entry before storing it. A faulty declaration throws std::logic_error, a
 * faulty file Settings::Error.
 */
#include "platform/Settings.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

#include "platform/EngineSettings.h"
#include "platform/TextFile.h"
#include "platform/ads/AdNetworks.h"
#include "platform/detail/JsonText.h"
#include "platform/net/Network.h"
#include "platform/net/Web.h"

namespace {

// Every setting there is fills about 2 KB; a settings file of more than a megabyte is not one.
constexpr std::size_t kMaxFileBytes = 1 << 20;

// The names stand in the order of Value's alternatives, because index() picks one: an int has
// index 1, "a whole number". A new alternative needs its name at the same position.
const char* TypeName(const Settings::Value& v) {
    static constexpr const char* kNames[] = {"true or false", "a whole number", "a number", "a string"};
    return kNames[v.index()];
}

// A number as briefly as it reads back exactly: 0.001, 3600, 1e+300.
std::string NumberText(double number) {
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // at most 24 characters, so 32 suffice. It adds no closing zero, hence the string is built
    // from both ends.
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, number, std::chars_format::general);
    return ec == std::errc() ? std::string(text, end) : std::to_string(number);
}

// "must be a number from 0 to 1, not 7": what a value out of the setting's range is told.
std::string OutOfRange(const std::string& source, const std::string& key, const Settings::Entry& entry,
                       const std::string& written) {
    return source + ": setting \"" + key + "\" must be " + TypeName(entry.value) + " from " +
           NumberText(entry.range->low) + " to " + NumberText(entry.range->high) + ", not " + written;
}

// A whole number that fits no int stays a number, except for a whole-number setting, which
// refuses it by its range instead of reading a wrapped value.
Settings::Value ValueOf(const std::string& source, const std::string& key, const nlohmann::json& v,
                        const Settings& settings) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) {
        constexpr std::int64_t kLow = std::numeric_limits<int>::min(), kHigh = std::numeric_limits<int>::max();
        // is_number_integer holds for signed and unsigned numbers alike. An unsigned one is
        // compared as unsigned, since 18446744073709551615 read as std::int64_t would become -1
        // and seem to fit.
        bool fits = v.is_number_unsigned() ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(kHigh)
                                           : v.get<std::int64_t>() >= kLow && v.get<std::int64_t>() <= kHigh;
        if (fits) return static_cast<int>(v.get<std::int64_t>());
        // For a whole-number setting, 2147483648 is refused here with the range in the message.
        // For another setting or an undeclared key it goes on as a double, and Set decides.
        auto declared = settings.entries().find(key);
        if (declared != settings.entries().end() && std::holds_alternative<int>(declared->second.value)) {
            throw Settings::Error(OutOfRange(source, key, declared->second, v.dump()));
        }
        return v.get<double>();
    }
    // Only numbers with a fraction or exponent get here, so 3.0 stays a double and Set refuses it
    // for a whole-number setting. Null, arrays and objects fall through to the error.
    if (v.is_number()) return v.get<double>();
    throw Settings::Error(source + ": setting \"" + key + "\" has a value of no setting's type");
}

std::string JoinedChoices(const std::vector<std::string>& choices) {
    std::string text;
    for (const std::string& c : choices) text += (text.empty() ? "" : ", ") + c;
    return text;
}

}  // namespace

// The layers all declare into the same object, so a key used by two of them throws in Add. The
// handle's type picks the Declare overload, not the type of the default.
Settings Settings::WithPlatformDefaults() {
    Settings s;
    s.Declare(EngineSettings::kApplicationId, "com.pizzacab.taxi", "the application identifier (package name)");
    s.Declare(EngineSettings::kPauseOnFocusLoss, true,
              "losing the window's focus during play presses the pause button");
    s.DeclareChoice(EngineSettings::kTouchControls, "auto", {"auto", "always"},
                    "the on-screen driving buttons: auto (shown for touch, hidden after a few seconds of keyboard or "
                    "gamepad driving) or always");
    s.Declare(EngineSettings::kRemoteConfigUrl, "",
              "the remote configuration (a JSON object of numbers and booleans) downloaded at start; empty: none");
    Web::DeclareSettings(s);
    Network::DeclareSettings(s);
    AdNetworks::DeclareSettings(s);
    return s;
}

void Settings::Add(const char* key, Entry entry) {
    // Checked before the assignment, because operator[] would silently replace the first
    // declaration.
    if (entries_.contains(key)) throw std::logic_error(std::string("setting '") + key + "' is declared twice");
    entries_[key] = std::move(entry);
}

Settings::Flag Settings::Declare(Flag setting, bool defaultValue, std::string meaning) {
    // The braces follow Entry's order: value, meaning, choices, range. With the last two empty,
    // Set checks nothing but the type.
    Add(setting.key(), {defaultValue, std::move(meaning), {}, {}});
    return setting;
}

Settings::Text Settings::Declare(Text setting, std::string defaultValue, std::string meaning) {
    Add(setting.key(), {std::move(defaultValue), std::move(meaning), {}, {}});
    return setting;
}

Settings::Whole Settings::Declare(Whole setting, int defaultValue, Range<int> range, std::string meaning) {
    if (!(range.low <= defaultValue && defaultValue <= range.high)) {
        throw std::logic_error(std::string("setting '") + setting.key() + "' defaults to a value out of its range");
    }
    // The range is kept as doubles for both kinds of number, so Set needs one comparison; a double
    // holds every 32-bit int exactly.
    Add(setting.key(), {defaultValue, std::move(meaning), {}, Range<double>{double(range.low), double(range.high)}});
    return setting;
}

Settings::Number Settings::Declare(Number setting, double defaultValue, Range<double> range, std::string meaning) {
    // Negated as a whole so that a NaN default or bound, for which the comparisons are false, is
    // refused as well.
    if (!(range.low <= defaultValue && defaultValue <= range.high)) {
        throw std::logic_error(std::string("setting '") + setting.key() + "' defaults to a value out of its range");
    }
    Add(setting.key(), {defaultValue, std::move(meaning), {}, range});
    return setting;
}

Settings::Text Settings::DeclareChoice(Text setting, std::string defaultValue, std::vector<std::string> allowed,
                                      std::string meaning) {
    // An empty list is refused here too, so a choice setting has at least one word, which is how
    // Set tells it from a free text. The check must precede the moves below.
    if (std::find(allowed.begin(), allowed.end(), defaultValue) == allowed.end()) {
        throw std::logic_error(std::string("setting '") + setting.key() + "' defaults to a value it does not allow");
    }
    Add(setting.key(), {std::move(defaultValue), std::move(meaning), std::move(allowed), {}});
    return setting;
}

void Settings::Set(const std::string& key, Value value, const std::string& source) {
    auto it = entries_.find(key);
    if (it == entries_.end()) throw Error(source + ": unknown setting \"" + key + "\"");
    const Entry& entry = it->second;
    // A whole number may stand for a number setting; nothing else changes type.
    if (std::holds_alternative<double>(entry.value) && std::holds_alternative<int>(value)) {
        // Converted before the types are compared: 3 for a number setting is stored as 3.0, so Get
        // with a double handle still finds its type.
        value = static_cast<double>(std::get<int>(value));
    }
    if (entry.value.index() != value.index()) {
        throw Error(source + ": setting \"" + key + "\" must be " + TypeName(entry.value) + ", not " + TypeName(value));
    }
    const std::vector<std::string>& choices = entry.choices;
    // Only text settings have choices and the types already match, so std::get cannot throw here.
    if (!choices.empty() && std::find(choices.begin(), choices.end(), std::get<std::string>(value)) == choices.end()) {
        throw Error(source + ": setting \"" + key + "\" must be one of " + JoinedChoices(choices) + ", not \"" +
                    std::get<std::string>(value) + "\"");
    }
    if (entry.range) {
        // Written so that a NaN, which compares false with anything, is refused too.
        const double number = std::holds_alternative<int>(value) ? std::get<int>(value) : std::get<double>(value);
        if (!(entry.range->low <= number && number <= entry.range->high)) {
            throw Error(OutOfRange(source, key, entry, NumberText(number)));
        }
    }
    // Stored only after every check, so a refused value leaves the previous one in place.
    it->second.value = std::move(value);
}

void Settings::LoadFile(const std::filesystem::path& file) {
    std::string text;
    nlohmann::json doc;
    try {
        text = ReadTextFile(file.string(), kMaxFileBytes);
        doc = detail::ParseJsonFile(file.string(), text);
    } catch (const detail::JsonFileError& e) {
        // A fault inside a setting's value (a number beyond a double's range) names the setting.
        if (e.keys.empty()) throw Error(e.what());
        throw Error(file.string() + ":" + std::to_string(e.line) + ": setting \"" + e.keys.front() + "\": " + e.reason);
    } catch (const std::runtime_error& e) {
        // ReadTextFile's message already names the file; it is rethrown as Error so that a caller
        // has one type to catch.
        throw Error(e.what());
    }
    if (!doc.is_object()) throw Error(file.string() + ": expected an object of settings");
    const std::map<std::string, std::size_t> lines = detail::MemberLines(text);
    for (const auto& [key, v] : doc.items()) {
        auto line = lines.find(key);
        // Gives "FILE:LINE", or the file alone when no line was found for the key.
        const std::string source = file.string() + (line == lines.end() ? "" : ":" + std::to_string(line->second));
        try {
            // Members come in key order, not file order, and each takes effect at once: when one
            // is refused, those before it stay overridden. Errors from ValueOf and Set pass the
            // handler below untouched, already naming the source.
            Set(key, ValueOf(source, key, v, *this), source);
        } catch (const nlohmann::json::exception& e) {
            // The checks above leave the library nothing to refuse; should it, the game still
            // stops with the file and the key rather than an unexplained end.
            throw Error(source + ": setting \"" + key + "\": " + e.what());
        }
    }
}
