/*
 * Builds page addresses by appending a fixed path and the percent-encoded id to the store address,
 * which is used as given: a trailing slash there would be doubled.
 */
#include "platform/StorePages.h"

#include <cstdio>

namespace StorePages {

std::string PercentEncode(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
                     c == '-' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            // Room for three characters and the closing zero. Being unsigned, byte 0xE9 prints as
            // %E9, not as a sign-extended int.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

std::string AppDetails(std::string_view storeAddress, std::string_view appId) {
    return std::string(storeAddress) + "/store/apps/details?id=" + PercentEncode(appId);
}

std::string Developer(std::string_view storeAddress, std::string_view developerId) {
    return std::string(storeAddress) + "/store/apps/developer?id=" + PercentEncode(developerId);
}

}  // namespace StorePages
