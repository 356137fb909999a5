#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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

// Parses JSON from a file's text; on failure throws std::runtime_error("FILE:LINE: what").
// Nesting deeper than maxDepth is refused, so hostile text cannot exhaust the stack.
inline nlohmann::json ParseJsonFile(const std::string& fileName, std::string_view text, int maxDepth = 64) {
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
        throw std::runtime_error(fileName + ":" + std::to_string(LineOf(text, e.byte ? e.byte - 1 : 0)) + ": " + reason);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(fileName + ": " + e.what());
    }
}

}  // namespace detail
