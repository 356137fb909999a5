/*
 * Turns the text of controls.json into a KeyBindings and back. Read fetches the file and hands its
 * text to Parse, which runs Decode and turns its exceptions into one log line and an empty result,
 * so a half-filled set of bindings never reaches a caller. A failure tied to one member travels as
 * a MemberError, whose member name Parse looks up in the text to find the line to report. Write
 * goes the other way and replaces the whole file.
 */
#include "platform/ControlsFile.h"

#include <map>
#include <set>
#include <stdexcept>

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/detail/AtomicFile.h"
#include "platform/detail/JsonText.h"

using nlohmann::json;

namespace {

// Six short lists of names: anything much larger is not ours.
constexpr std::size_t kMaxFileBytes = 4096;

// A refusal of one member, named by the line it stands on.
struct MemberError : std::runtime_error {
    MemberError(const std::string& member, const std::string& why) : std::runtime_error(why), member(member) {}
    std::string member;
};

KeyBindings Decode(const std::string& text, const std::string& fileName) {
    json doc = detail::ParseJsonFile(fileName, text, 4);
    if (!doc.is_object()) throw std::runtime_error("expected an object");
    if (!doc.contains("format") || doc["format"] != ControlsFile::kFormat) {
        throw MemberError("format", "\"format\" is not " + std::to_string(ControlsFile::kFormat));
    }
    // Gathers "format" and each action's member while the actions are read, so that the last loop
    // can refuse whatever else the object holds.
    std::set<std::string> known = {"format"};
    KeyBindings bindings;
    // Shared by all actions: declared inside the loop, it would only catch a key repeated within
    // one action.
    std::set<std::string> taken;
    for (DrivingAction action : KeyBindings::kAll) {
        const std::string member = KeyBindings::FileKeyOf(action);
        known.insert(member);
        if (!doc.contains(member)) throw std::runtime_error("\"" + member + "\" is missing");
        const json& slots = doc[member];
        if (!slots.is_array() || slots.size() != KeyBindings::kSlots) {
            throw MemberError(member, "\"" + member + "\" is not a list of " + std::to_string(KeyBindings::kSlots) + " names");
        }
        for (std::size_t i = 0; i < KeyBindings::kSlots; ++i) {
            if (!slots[i].is_string()) throw MemberError(member, "\"" + member + "\" holds something other than a name");
            std::string key = slots[i].get<std::string>();
            // An empty place skips both the refusal and the duplicate check, so many places may be
            // empty at once.
            if (key.empty()) {
                bindings.Set(action, i, "");
                continue;
            }
            if (std::optional<std::string> why = KeyBindings::RefusalOf(action, key)) throw MemberError(member, "\"" + member + "\": " + *why);
            // Kept in its usual spelling, so that "w" and "W" are seen as one key bound twice: a
            // key of two actions would press both.
            std::string name = KeyBindings::SpellingOf(key);
            if (!taken.insert(name).second) throw MemberError(member, "\"" + member + "\": " + name + " is bound twice");
            bindings.Set(action, i, name);
        }
    }
    for (const auto& [member, value] : doc.items()) {
        if (!known.contains(member)) throw MemberError(member, "\"" + KeyBindings::Printable(member) + "\" is no action");
    }
    return bindings;
}

}  // namespace

std::optional<KeyBindings> ControlsFile::Read(Log& log) const {
    detail::SmallFileRead file = detail::ReadSmallRegularFile(path_, kMaxFileBytes);
    using Outcome = detail::SmallFileRead::Outcome;
    if (file.outcome == Outcome::kAbsent) return std::nullopt;
    if (file.outcome == Outcome::kRead) return Parse(file.text, path_.string(), log);
    log.Error("Controls: " + file.problem + "; the game drives with the default keys");
    return std::nullopt;
}

std::optional<KeyBindings> ControlsFile::Parse(const std::string& text, const std::string& fileName, Log& log) {
    std::string why;
    try {
        return Decode(text, fileName);
    } catch (const detail::JsonFileError& e) {
        why = e.what();
    } catch (const MemberError& e) {
        std::map<std::string, std::size_t> lines = detail::MemberLines(text);
        auto line = lines.find(e.member);
        why = fileName + ":" + std::to_string(line == lines.end() ? 1 : line->second) + ": " + e.what();
    } catch (const std::exception& e) {
        why = fileName + ":1: " + e.what();
    }
    log.Error("Controls: " + why + "; the game drives with the default keys");
    return std::nullopt;
}

std::string ControlsFile::Write(const KeyBindings& bindings) const {
    // Members in the actions' order, as a player reading the file expects them.
    nlohmann::ordered_json doc;
    doc["format"] = kFormat;
    for (DrivingAction action : KeyBindings::kAll) {
        const KeyBindings::Slots& slots = bindings.Of(action);
        // Names three places by index, so it has to change together with KeyBindings::kSlots:
        // Decode refuses a list of any other length.
        doc[KeyBindings::FileKeyOf(action)] = nlohmann::ordered_json::array({slots[0], slots[1], slots[2]});
    }
    return detail::ReplaceFileAtomically(path_, doc.dump(2) + "\n", detail::StaleTemporary::kRemove);
}
