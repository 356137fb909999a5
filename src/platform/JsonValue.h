#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// A parsed JSON document, read-only: how the subsystems read text that comes from outside
// without knowing the JSON library. A value is cheap to copy (it shares the document).
class JsonValue {
public:
    // Why a text was refused; the message names its source and, for a syntax error, the line.
    struct Error : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // Throws Error for text that is not JSON, nests deeper than maxDepth, or holds a number
    // beyond the range of a double.
    static JsonValue Parse(std::string_view text, const std::string& source, int maxDepth = 16);

    bool isObject() const;
    bool isArray() const;
    bool isString() const;
    // The member of an object; nullopt when this is no object or has no such member.
    std::optional<JsonValue> member(std::string_view key) const;
    // The elements of an array (0 for anything else) and one of them.
    std::size_t size() const;
    JsonValue at(std::size_t index) const;
    // A string's text; nullopt for any other value.
    std::optional<std::string> string() const;
    // A whole number within 64 bits (5 and 5.0 are, 5.5 and "5" are not); nullopt otherwise.
    std::optional<std::int64_t> integer() const;

private:
    JsonValue(std::shared_ptr<const void> document, const void* node) : document_(std::move(document)), node_(node) {}
    std::shared_ptr<const void> document_;  // keeps the whole document alive
    const void* node_;                      // the nlohmann::json this value stands for
};
