// The cross-promotion descriptor reader: a descriptor parses into at most kMaxApps apps, counted
// right, or is refused with the error line "SelfCrossPromo: Json parse error" followed by one
// that names the source.

#include "FuzzSupport.h"
#include "platform/Log.h"
#include "promo/CrossPromoDescriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string source = "https://promo.test/descriptor.json";
    Log log;
    log.SetEcho(false);
    std::optional<CrossPromoDescriptor> descriptor = CrossPromoDescriptor::Parse(TextOf(data, size), "-Linux", source, log);
    if (!descriptor) {
        const auto& lines = log.lines();
        Require(lines.size() == 2 && lines[0].text == "SelfCrossPromo: Json parse error",
                "a refusal is the descriptor's error line and a reason");
        Require(lines[1].text.starts_with(source), "the reason names the source: " + lines[1].text);
        return 0;
    }
    Require(descriptor->Items.size() <= CrossPromoDescriptor::kMaxApps, "a descriptor holds at most kMaxApps apps");
    Require(descriptor->AppsCount == static_cast<std::int32_t>(descriptor->Items.size()), "AppsCount counts the apps");
    return 0;
}
