#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

// The game's settings: compiled-in defaults, declared by the layers that own them, overridden by
// a JSON file (--config FILE) whose keys must all be declared and of the declared type.
class Settings {
public:
    using Value = std::variant<bool, int, double, std::string>;

    // Why a settings file was refused; the message names the file and the key.
    struct Error : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // The settings that the platform itself reads, at their defaults.
    static Settings WithPlatformDefaults();

    void Declare(const std::string& key, Value defaultValue, std::string meaning);
    // A text setting that takes one of a few words only; Set and LoadFile refuse any other with
    // an Error naming the key and the words allowed.
    void DeclareChoice(const std::string& key, std::string defaultValue, std::vector<std::string> allowed,
                       std::string meaning);
    // Overrides declared settings from a JSON object; throws Error.
    void LoadFile(const std::filesystem::path& file);
    // Overrides one setting; throws Error for an undeclared key or a value of another type.
    void Set(const std::string& key, Value value, const std::string& source = "settings");

    bool Has(const std::string& key) const { return entries_.contains(key); }
    bool Bool(const std::string& key) const { return Get<bool>(key); }
    int Int(const std::string& key) const { return Get<int>(key); }
    double Number(const std::string& key) const { return Get<double>(key); }
    const std::string& String(const std::string& key) const { return Get<std::string>(key); }

    struct Entry {
        Value value;
        std::string meaning;
        std::vector<std::string> choices;  // the words a choice setting allows; empty for any value
    };
    const std::map<std::string, Entry>& entries() const { return entries_; }

private:
    template <class T>
    const T& Get(const std::string& key) const;

    std::map<std::string, Entry> entries_;
};

template <class T>
const T& Settings::Get(const std::string& key) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) throw std::logic_error("setting '" + key + "' is not declared");
    const T* value = std::get_if<T>(&it->second.value);
    if (!value) throw std::logic_error("setting '" + key + "' is read as another type than declared");
    return *value;
}
