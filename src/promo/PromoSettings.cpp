/*
 * Registers the cross-promotion's two text settings and one switch, each under its key from the
 * header, with a default value and a line of description.
 */
#include "promo/PromoSettings.h"

#include <string>

#include "platform/Settings.h"

void PromoSettings::Declare(Settings& settings) {
    settings.Declare(kDescriptorUrl, std::string(),
                     "the address of the promotion descriptor; empty keeps the promotion window closed");
    settings.Declare(kPlatformSuffix, std::string("-Linux"),
                     "the suffix of the descriptor's app list that this build reads (\"AppsList-Linux\")");
    settings.Declare(kLogOn, false, "the cross-promotion writes what it does to the log");
}
