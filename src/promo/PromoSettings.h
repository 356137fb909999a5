#pragma once

class Settings;

// Where the cross-promotion finds its descriptor, which list of it the game reads, and whether
// it says what it does in the log.
namespace PromoSettings {

inline constexpr const char* kDescriptorUrl = "promoDescriptorUrl";
inline constexpr const char* kPlatformSuffix = "promoPlatformSuffix";
inline constexpr const char* kLogOn = "promoLogOn";

void Declare(Settings& settings);

}  // namespace PromoSettings
