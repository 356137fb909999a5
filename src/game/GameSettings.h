#pragma once

#include "platform/Settings.h"

// The settings of the game's rules: where the store, the maker's page and the privacy policy
// are. The package name is the platform's "applicationId".
namespace GameSettings {

inline constexpr TextSetting kStoreAddress{"storeAddress"};
inline constexpr TextSetting kGameName{"gameName"};
inline constexpr TextSetting kMoreAppsUrl{"moreAppsUrl"};
inline constexpr TextSetting kPrivacyPolicyUrl{"privacyPolicyUrl"};
inline constexpr TextSetting kStoreAppLink{"storeAppLink"};
inline constexpr TextSetting kDeveloperId{"developerId"};

void Declare(Settings& settings);

}  // namespace GameSettings
