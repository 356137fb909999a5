/*
 * Hides nlohmann::json behind an untyped node pointer. Parse moves the document into shared
 * ownership, and member and at pair that same owner with a pointer to a node inside it, so a value
 * outlives the one it was reached from. The document is const, which keeps those node pointers
 * valid.
 */
#include "platform/JsonValue.h"

#include <cmath>

#include "platform/detail/JsonText.h"

namespace {

using Json = nlohmann::json;

const Json& Of(const void* node) { return *static_cast<const Json*>(node); }

}  // namespace

JsonValue JsonValue::Parse(std::string_view text, const std::string& source, int maxDepth) {
    try {
        auto document = std::make_shared<const Json>(detail::ParseJsonFile(source, text, maxDepth));
        const Json* root = document.get();
        return JsonValue(std::shared_ptr<const void>(document, root), root);
    } catch (const std::exception& e) {
        // Syntax and depth errors name the source and line already; a number out of range
        // (1e400) comes as the library's own exception.
        std::string what = e.what();
        // The search is pinned to position 0, so it tests for a prefix and the source is not named
        // twice.
        throw Error(what.rfind(source, 0) == 0 ? what : source + ": " + what);
    }
}

bool JsonValue::isObject() const { return Of(node_).is_object(); }
bool JsonValue::isArray() const { return Of(node_).is_array(); }
bool JsonValue::isString() const { return Of(node_).is_string(); }

std::optional<JsonValue> JsonValue::member(std::string_view key) const {
    const Json& json = Of(node_);
    if (!json.is_object()) return std::nullopt;
    auto it = json.find(key);
    if (it == json.end()) return std::nullopt;
    return JsonValue(document_, &*it);
}

std::size_t JsonValue::size() const {
    const Json& json = Of(node_);
    return json.is_array() ? json.size() : 0;
}

// A non-array or an index at or past size() throws the library's exception, not Error.
JsonValue JsonValue::at(std::size_t index) const { return JsonValue(document_, &Of(node_).at(index)); }

std::optional<std::string> JsonValue::string() const {
    const Json& json = Of(node_);
    if (!json.is_string()) return std::nullopt;
    return json.get<std::string>();
}

std::optional<std::int64_t> JsonValue::integer() const {
    const Json& json = Of(node_);
    if (json.is_number_integer()) {
        // 9223372036854775808 is held as unsigned and would turn negative in the signed read
        // below.
        if (json.is_number_unsigned() && json.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
        return json.get<std::int64_t>();
    }
    if (json.is_number_float()) {
        double v = json.get<double>();
        // The bound lies just under 2^63 (about 9.223e18), so the cast cannot overflow; 5.0 gives
        // 5, while 5.5 fails the floor test.
        if (std::isfinite(v) && std::floor(v) == v && std::abs(v) < 9.2e18) return static_cast<std::int64_t>(v);
    }
    return std::nullopt;
}
