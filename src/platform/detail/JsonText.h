#pragma once

#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace detail {

// The 1-based line of a byte offset in text, for error messages that name the line.
inline std::size_t LineOf(std::string_view text, std::size_t byte) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') ++line;
    }
    return line;
}

// The 1-based line of each member of the top-level object of a text the library has read whole,
// by the member's name as the library reads it (escapes decoded), so that a reader can name the
// line of a value it refuses. A name written twice keeps its last line, as the library keeps its
// last value. Valid JSON holds no raw line break inside a string, so lines are counted outside.
inline std::map<std::string, std::size_t> MemberLines(std::string_view text) {
    std::map<std::string, std::size_t> lines;
    std::size_t line = 1;
    int depth = 0;
    bool nameNext = false;  // the next string at depth 1 is a member's name
    for (std::size_t i = 0; i < text.size(); ++i) {
        switch (text[i]) {
            case '\n': ++line; break;
            case '{': nameNext = ++depth == 1; break;
            case '[': ++depth; break;
            case '}':
            case ']': --depth; break;
            case ',': nameNext = depth == 1; break;
            case '"': {
                std::size_t end = i + 1;
                while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
                if (nameNext && end < text.size()) {
                    // Read without exceptions: a name that would not read names no line.
                    const nlohmann::json name = nlohmann::json::parse(text.substr(i, end - i + 1), nullptr, false);
                    if (name.is_string()) lines[name.get<std::string>()] = line;
                }
                nameNext = false;
                i = end;
                break;
            }
            default: break;
        }
    }
    return lines;
}

// Why a JSON text was refused. The message reads "FILE:LINE: reason", or
// "FILE:LINE: at "KEY.KEY": reason" when the fault lies inside a member; keys holds the names of
// the members around the fault, outermost first, so a reader can name its own setting or entry.
struct JsonFileError : std::runtime_error {
    JsonFileError(const std::string& file, std::size_t line, std::vector<std::string> keys, const std::string& reason)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + Where(keys) + reason),
          line(line),
          keys(std::move(keys)),
          reason(reason) {}

    std::size_t line;
    std::vector<std::string> keys;
    std::string reason;

private:
    static std::string Where(const std::vector<std::string>& keys) {
        std::string path;
        for (const std::string& key : keys) path += (path.empty() ? "" : ".") + key;
        return path.empty() ? "" : "at \"" + path + "\": ";
    }
};

// Finds where a text that the library refused went wrong: the position of the fault and the
// members around it. It keeps no tree, and the library walks the text without recursing, so
// even deep nesting costs no stack.
class JsonFaultFinder : public nlohmann::json_sax<nlohmann::json> {
public:
    std::size_t position = 0;       // in bytes read, as the library counts them
    std::vector<std::string> keys;  // the names of the members the fault lies in

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override {
        keys.emplace_back();
        return true;
    }
    bool key(string_t& name) override {
        keys.back() = name;
        return true;
    }
    bool end_object() override {
        keys.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t at, const std::string&, const nlohmann::json::exception&) override {
        position = at;
        // An object whose first key was not read yet has no member to name.
        if (!keys.empty() && keys.back().empty()) keys.pop_back();
        return false;
    }
};

// Parses JSON from a file's text, the whole of it: anything but white space after the value,
// a NUL byte included, is refused. On failure throws std::runtime_error naming the file: a
// JsonFileError("FILE:LINE: ...") for text the library refuses, including numbers beyond the range
// of a double (1e400), which it reports apart from syntax errors.
// Nesting deeper than maxDepth is refused, so hostile text cannot exhaust the stack.
inline nlohmann::json ParseJsonFile(const std::string& fileName, std::string_view text, int maxDepth = 64) {
    // The library takes a NUL byte for the end of the text, so that "{...}" followed by a NUL and
    // anything at all would read as whole. No JSON text holds one, so any is refused.
    if (std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        throw JsonFileError(fileName, LineOf(text, nul), {},
                            "a NUL byte at byte " + std::to_string(nul + 1) + ", which no JSON text holds");
    }
    try {
        return nlohmann::json::parse(text, [maxDepth](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            if (depth > maxDepth) throw std::runtime_error("nesting deeper than " + std::to_string(maxDepth));
            return true;
        });
    } catch (const nlohmann::json::parse_error& e) {
        std::string what = e.what();
        // nlohmann's message reads "[json.exception.parse_error.101] parse error at line L, column C: ..."
        auto colon = what.find(": ", what.find("column"));
        std::string reason = colon == std::string::npos ? what : what.substr(colon + 2);
        throw JsonFileError(fileName, LineOf(text, e.byte ? e.byte - 1 : 0), {}, reason);
    } catch (const nlohmann::json::exception& e) {
        // The library's other refusals carry no position: a second, building-free pass finds it.
        JsonFaultFinder finder;
        nlohmann::json::sax_parse(text, &finder);
        std::string reason = e.what();
        // Its message reads "[json.exception.out_of_range.406] number overflow parsing '1e400'".
        if (auto tag = reason.find("] "); reason.starts_with("[json.exception.") && tag != std::string::npos) {
            reason = reason.substr(tag + 2);
        }
        throw JsonFileError(fileName, LineOf(text, finder.position ? finder.position - 1 : 0), finder.keys, reason);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(fileName + ": " + e.what());
    }
}

}  // namespace detail
