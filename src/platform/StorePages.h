#pragma once

#include <string>
#include <string_view>

// The addresses of an app store's web pages, built in this one place for every button that opens
// one (the menu's "Rate us" and "Our games", the rating prompt, the promotion's icon). An id is
// percent-encoded, so that whatever a setting or a downloaded descriptor holds, it stays a
// query value and cannot change the address.
namespace StorePages {

// <storeAddress>/store/apps/details?id=<appId>
std::string AppDetails(std::string_view storeAddress, std::string_view appId);
// <storeAddress>/store/apps/developer?id=<developerId>
std::string Developer(std::string_view storeAddress, std::string_view developerId);
// Every byte but letters, digits and "-._~" as %XX.
std::string PercentEncode(std::string_view text);

}  // namespace StorePages
