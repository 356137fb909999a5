// The remote configuration's reading of a downloaded document: a document is taken or refused
// with a log line naming its source, a refused one leaves the values held, and every key the text
// names reads back as one whole number, one boolean or the caller's default, whatever number it
// holds (the sanitizer watches the conversions).

#include <vector>

#include "FuzzSupport.h"
#include "platform/Log.h"
#include "platform/net/RemoteConfig.h"

namespace {

// The texts between double quotes, escapes and all: the keys a document may hold, near enough.
std::vector<std::string> QuotedTexts(std::string_view text, std::size_t most) {
    std::vector<std::string> texts;
    for (std::size_t open = text.find('"'); open != std::string_view::npos && texts.size() < most;) {
        std::size_t close = text.find('"', open + 1);
        if (close == std::string_view::npos) break;
        texts.emplace_back(text.substr(open + 1, close - open - 1));
        open = text.find('"', close + 1);
    }
    return texts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = TextOf(data, size);
    Log log;
    log.SetEcho(false);
    RemoteConfig config(log, std::nullopt, detail::FolderAccess::kOwned);
    config.Set("held", 7.0);
    if (!config.Apply(text, "https://config.test")) {
        Require(log.Contains("remote configuration: refused https://config.test"), "a refusal is logged with its source");
        Require(config.GetInt("held", 0) == 7, "a refused document leaves the values held");
    }
    // A held value reads the same whatever the default, or it is not of the kind asked for.
    for (const std::string& key : QuotedTexts(text, 32)) {
        int one = config.GetInt(key, 1), two = config.GetInt(key, 2);
        Require(one == two || (one == 1 && two == 2), "\"" + key + "\" reads as one whole number or the default");
        bool no = config.GetBool(key, false), yes = config.GetBool(key, true);
        Require(no == yes || (!no && yes), "\"" + key + "\" reads as one boolean or the default");
    }
    return 0;
}
