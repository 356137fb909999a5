#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Log;

// One promoted app of the descriptor.
struct AppItem {
    std::string AppTitle;  // read and kept, not shown
    std::string IconUrl;
    std::string Id;  // its id in the app store
};

// The promotion descriptor, parsed: a version (a newer one replaces the cached copy) and the
// apps of this build's list, in list order; app i's icon is image file i.
struct CrossPromoDescriptor {
    std::int32_t AppsCount = 0;
    std::int32_t Version = 0;
    std::vector<AppItem> Items;

    // More apps than a window could ever rotate through: such a list is not a real descriptor.
    static constexpr std::size_t kMaxApps = 50;
    // A descriptor is a flat object of a list of flat objects.
    static constexpr int kMaxDepth = 8;

    // Reads a descriptor whose app list is the member "AppsList" + platformSuffix. Refuses (with
    // the error line "SelfCrossPromo: Json parse error") text that is not JSON, a "Version" that
    // is missing or not a whole number in 32 bits, a missing list or one that is no array or
    // holds more than kMaxApps apps, and an app whose AppTitle, IconUrl or Id is not a string.
    static std::optional<CrossPromoDescriptor> Parse(std::string_view json, const std::string& platformSuffix,
                                                     const std::string& source, Log& log);
};
