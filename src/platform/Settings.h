#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

// The game's settings: compiled-in defaults, declared by the layers that own them, overridden by
// a JSON file (--config FILE) whose keys must all be declared, of the declared type, and for a
// number inside its declared range.
//
//   declaring   Declare (with a range for numbers), DeclareChoice (one of a few words)
//   reading     Get(handle), Has(handle)
//   overriding  LoadFile (the settings file), Set (tests, by key or by handle)
class Settings {
public:
    using Value = std::variant<bool, int, double, std::string>;

    // A setting's key and type: the handle by which the layer that declares a setting reads it.
    // Each layer keeps its handles as constants beside the code that reads them
    // (Web::kTimeoutSeconds, GameSettings::kStoreAddress), so that no read spells a key or guesses
    // a type: the key is written once, in the handle, and a handle of one type reads no other.
    template <class T>
    class Handle {
    public:
        explicit constexpr Handle(const char* key) : key_(key) {}
        constexpr const char* key() const { return key_; }

    private:
        const char* key_;
    };

    // The values a number setting takes, both ends included.
    template <class T>
    struct Range {
        T low, high;
    };

    // Why a settings file was refused; the message names the file, the line and the key.
    struct Error : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // The settings that the platform itself reads, at their defaults.
    static Settings WithPlatformDefaults();

    using Flag = Handle<bool>;
    using Whole = Handle<int>;
    using Number = Handle<double>;
    using Text = Handle<std::string>;

    // Each declares a setting once, before any file is read; a second declaration of the same
    // key is a programming error (std::logic_error). Each gives back the handle it was given, for
    // a caller that declares and reads in one place.
    Flag Declare(Flag setting, bool defaultValue, std::string meaning);
    Text Declare(Text setting, std::string defaultValue, std::string meaning);
    Whole Declare(Whole setting, int defaultValue, Range<int> range, std::string meaning);
    Number Declare(Number setting, double defaultValue, Range<double> range, std::string meaning);
    // A text setting that takes one of a few words only; Set and LoadFile refuse any other with
    // an Error naming the key and the words allowed.
    Text DeclareChoice(Text setting, std::string defaultValue, std::vector<std::string> allowed, std::string meaning);

    // The setting's value; reading a handle that was not declared, or was declared with another
    // type, is a programming error (std::logic_error).
    template <class T>
    const T& Get(const Handle<T>& setting) const;
    // Whether the setting is declared with the handle's type (a bare engine in a test declares
    // the platform's settings only).
    template <class T>
    bool Has(const Handle<T>& setting) const;

    // Overrides declared settings from a JSON object; throws Error, naming the file, the line of
    // the member and its key.
    void LoadFile(const std::filesystem::path& file);
    // Overrides one setting, as a line of a file would: throws Error, naming `source` and the
    // key, for an undeclared key, a value of another type, a word not allowed or a number out of
    // its range. Tests set their settings so, before the engine starts.
    void Set(const std::string& key, Value value, const std::string& source = "settings");
    template <class T>
    void Set(const Handle<T>& setting, std::type_identity_t<T> value) {
        Set(setting.key(), Value(std::move(value)));
    }

    struct Entry {
        Value value;
        std::string meaning;
        std::vector<std::string> choices;    // the words a choice setting allows; empty for any value
        std::optional<Range<double>> range;  // the numbers a number or whole-number setting takes
    };
    const std::map<std::string, Entry>& entries() const { return entries_; }

private:
    void Add(const char* key, Entry entry);

    std::map<std::string, Entry> entries_;
};

// The handles by the type of their setting, as the layers name them.
using FlagSetting = Settings::Flag;
using WholeSetting = Settings::Whole;
using NumberSetting = Settings::Number;
using TextSetting = Settings::Text;

template <class T>
const T& Settings::Get(const Handle<T>& setting) const {
    auto it = entries_.find(setting.key());
    if (it == entries_.end()) throw std::logic_error(std::string("setting '") + setting.key() + "' is not declared");
    const T* value = std::get_if<T>(&it->second.value);
    if (!value) {
        throw std::logic_error(std::string("setting '") + setting.key() + "' is read as another type than declared");
    }
    return *value;
}

template <class T>
bool Settings::Has(const Handle<T>& setting) const {
    auto it = entries_.find(setting.key());
    return it != entries_.end() && std::holds_alternative<T>(it->second.value);
}
