#pragma once

class Settings;

// The settings of the game's rules: where the store, the maker's page and the privacy policy
// are. The package name is the platform's "applicationId".
namespace GameSettings {

inline constexpr const char* kStoreAddress = "storeAddress";
inline constexpr const char* kGameName = "gameName";
inline constexpr const char* kMoreAppsUrl = "moreAppsUrl";
inline constexpr const char* kPrivacyPolicyUrl = "privacyPolicyUrl";
inline constexpr const char* kStoreAppLink = "storeAppLink";
inline constexpr const char* kDeveloperId = "developerId";

void Declare(Settings& settings);

}  // namespace GameSettings
