#pragma once

#include "platform/Settings.h"

// Where the cross-promotion finds its descriptor, which list of it the game reads, and whether
// it says what it does in the log.
namespace PromoSettings {

inline constexpr TextSetting kDescriptorUrl{"promoDescriptorUrl"};
inline constexpr TextSetting kPlatformSuffix{"promoPlatformSuffix"};
inline constexpr FlagSetting kLogOn{"promoLogOn"};

void Declare(Settings& settings);

}  // namespace PromoSettings
