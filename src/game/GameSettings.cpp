#include "game/GameSettings.h"

#include <string>

#include "platform/Settings.h"

void GameSettings::Declare(Settings& settings) {
    settings.Declare(kStoreAddress, std::string("https://play.google.com"),
                     "the app store; its app-details page is <address>/store/apps/details?id=<package>");
    settings.Declare(kGameName, std::string("PIZZA CAB"), "the game's display name");
    settings.Declare(kMoreAppsUrl, std::string("https://play.google.com/store/apps/developer?id=pizzacab"),
                     "the maker's other apps, opened from the main menu");
    settings.Declare(kPrivacyPolicyUrl, std::string("https://pizzacab.games/privacy-policy"),
                     "the privacy policy, opened from the main menu");
    // Empty by default: a desktop has no store app to take a market:// link, so "Rate us" opens
    // the store's web page unless a build for a system with such an app names its link here.
    settings.Declare(kStoreAppLink, std::string(),
                     "the store app's own link to an app's page, followed by the package name; empty for the store's "
                     "web page (Rate Us)");
    settings.Declare(kDeveloperId, std::string("pizzacab"),
                     "the maker's id on the store: its developer page is <storeAddress>/store/apps/developer?id=<id>");
}
