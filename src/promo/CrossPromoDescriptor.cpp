/*
 * Turns JSON text into a descriptor, or into an error in the log and an empty result. Parse reads
 * the version, finds the list for the given platform and has ParseItem read each app through
 * StringMember. A failed check throws at any depth, and the two handlers in Parse bring both kinds
 * of failure to the same empty result, so a half-filled descriptor is not handed out.
 */
#include "promo/CrossPromoDescriptor.h"

#include <limits>
#include <stdexcept>

#include "platform/JsonValue.h"
#include "platform/Log.h"

namespace {

// Carries the reason for a refusal up to Parse, which puts the source in front of it.
struct Refusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string StringMember(const JsonValue& app, const char* key, std::size_t index) {
    // A missing member and one of another type end alike, with no text.
    std::optional<JsonValue> value = app.member(key);
    std::optional<std::string> text = value ? value->string() : std::nullopt;
    if (!text) throw Refusal("app " + std::to_string(index) + ": \"" + key + "\" is not a text");
    return *text;
}

AppItem ParseItem(const JsonValue& node, std::size_t index) {
    AppItem item;
    item.AppTitle = StringMember(node, "AppTitle", index);
    item.IconUrl = StringMember(node, "IconUrl", index);
    item.Id = StringMember(node, "Id", index);
    return item;
}

}  // namespace

std::optional<CrossPromoDescriptor> CrossPromoDescriptor::Parse(std::string_view json, const std::string& platformSuffix,
                                                                 const std::string& source, Log& log) {
    try {
        JsonValue doc = JsonValue::Parse(json, source, kMaxDepth);
        CrossPromoDescriptor desc;
        std::optional<JsonValue> version = doc.member("Version");
        std::optional<std::int64_t> number = version ? version->integer() : std::nullopt;
        // The range is checked before the cast below narrows the number: 2147483648 is refused,
        // not wrapped round.
        if (!number || *number < std::numeric_limits<std::int32_t>::min() || *number > std::numeric_limits<std::int32_t>::max()) {
            throw Refusal("\"Version\" is not a whole number");
        }
        desc.Version = static_cast<std::int32_t>(*number);
        std::string listName = "AppsList" + platformSuffix;
        std::optional<JsonValue> list = doc.member(listName);
        if (!list || !list->isArray()) throw Refusal("\"" + listName + "\" is not a list");
        if (list->size() > kMaxApps) throw Refusal("\"" + listName + "\" lists more than " + std::to_string(kMaxApps) + " apps");
        desc.AppsCount = static_cast<std::int32_t>(list->size());
        // One bad app refuses the whole list; the index in its message counts from 0.
        for (std::size_t i = 0; i < list->size(); ++i) desc.Items.push_back(ParseItem(list->at(i), i));
        return desc;
    } catch (const JsonValue::Error& e) {
        log.Error("SelfCrossPromo: Json parse error");
        log.Error(e.what());  // names the source and the line
    } catch (const Refusal& e) {
        log.Error("SelfCrossPromo: Json parse error");
        log.Error(source + ": " + e.what());
    }
    return std::nullopt;
}
