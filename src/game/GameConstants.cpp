/*
 * Holds the process-wide values and gives them all their starting contents in one function, Reset,
 * which is registered with ProcessWide. The name and address texts come from the settings of the
 * running engine, so they depend on one being current when Reset runs. Everything else is a
 * literal. Other code reads these fields directly, and some array sizes act as level counts in the
 * game-play scene.
 */
#include "game/GameConstants.h"

#include "game/GameSettings.h"
#include "platform/Engine.h"
#include "platform/EngineSettings.h"
#include "platform/ProcessWide.h"
#include "platform/StorePages.h"

std::string GameConstants::_PackageName;
std::string GameConstants::_GameName;
std::string GameConstants::_MoreApps;
std::string GameConstants::_PrivacyPolicy;
std::string GameConstants::_RateUs;
int GameConstants::_TotalCoins;
bool GameConstants::islovincall;
std::array<std::string, 3> GameConstants::passengernames;
std::array<std::string, 1> GameConstants::StartTask;
std::array<std::string, 8> GameConstants::maleNames;
std::array<std::string, 7> GameConstants::femaleNames;
std::array<std::string, 6> GameConstants::placesNames;
std::array<std::string, 6> GameConstants::completeTour;
int GameConstants::currentSpawnPoint;
int GameConstants::currentMode;
std::array<float, 5> GameConstants::missionsTime;
std::array<std::string, 5> GameConstants::missionsObjective;
std::array<std::string, 3> GameConstants::drivingtestObjective;
int GameConstants::watchVideoAdCount;
std::array<std::string, 11> GameConstants::conversation;
bool GameConstants::pickpassenger;

namespace {

// Stands below the definitions above on purpose: objects in one source file are initialised in
// order, so the strings and arrays exist before this registration is made.
ProcessWide::Registration resetConstants(&GameConstants::Reset);

// A setting of the running engine; empty when no engine runs or the setting is not declared.
std::string Setting(const TextSetting& setting) {
    // Asked before Current(), because a reset may happen while no engine is running.
    if (!Engine::HasCurrent()) return {};
    const Settings& settings = Engine::Current().settings();
    return settings.Has(setting) ? settings.Get(setting) : std::string();
}

}  // namespace

void GameConstants::Reset() {
    _PackageName = Setting(EngineSettings::kApplicationId);
    _GameName = Setting(GameSettings::kGameName);
    _MoreApps = Setting(GameSettings::kMoreAppsUrl);
    _PrivacyPolicy = Setting(GameSettings::kPrivacyPolicyUrl);
    // Rate us (the menu's and the rating prompt's) opens the store app's link when one is set,
    // else the store's web page, which any desktop's browser can show.
    const std::string appLink = Setting(GameSettings::kStoreAppLink);
    // Needs _PackageName, so that field has to be assigned first. The encoded name is joined
    // straight onto the link with nothing between them, so the link setting must already end where
    // the name belongs.
    _RateUs = appLink.empty() ? StorePages::AppDetails(Setting(GameSettings::kStoreAddress), _PackageName)
                              : appLink + StorePages::PercentEncode(_PackageName);
    // CoinsText passes this to GetInt as the default, so a player with no stored total sees the
    // label settle on 0 at once.
    _TotalCoins = 0;
    islovincall = false;
    // A std::array accepts fewer texts than its size and leaves the rest empty, so when a text is
    // removed here, lower the size in both the header and the definition.
    passengernames = {"Ali , Sara & Omar", "Lena , Marco & Yuki", "Tom , Priya & Jonas"};
    StartTask = {"Go & Deliver Pizza To The Person Who Order"};
    maleNames = {"Adam", "Bilal", "Carlos", "David", "Ethan", "Farhan", "George", "Hassan"};
    femaleNames = {"Amina", "Bella", "Chloe", "Diana", "Emma", "Fatima", "Grace"};
    placesNames = {"DownTown Street No# 4", "Bank Square Street 2", "Neo Street", "Amanah Mall Street",
                   "New Outer Park Street 4", "Uptown Alley"};
    completeTour = {"ThankYou! Mate. That was an awesome trip.", "Wow! You are an amazing Driver in Town.",
                    "Awesome! Thankyou for the tour.", "That was a nice drive.", "Mate! That was a very good tour.",
                    "Mate! Thanks for the Ride"};
    currentSpawnPoint = 0;
    // GamePlayScript::Awake maps 1 to free roam, which is what a game-play scene gets if no mode
    // has been chosen before it loads.
    currentMode = 1;
    // The size of this array is also the number of the last mission in GamePlayScript: with five
    // entries, the next-level button returns to the menu after mission 5.
    missionsTime = {100, 120, 140, 160, 220};
    missionsObjective = {"Hey! Pick and Drop a Customer waiting. Hurry Up!", "Today's Misson! Pick and Drop 2 Customers.",
                         "Today's Misson! Pick and Drop 2 Customers.", "Give Pick and Drop to 3 Customers.",
                         "Final Mission! Provide Pick n Drop to 4 Customers. Thankyou."};
    // Likewise, the three entries here make test 3 the last driving test.
    drivingtestObjective = {"Beginner TEST! Drive Carefully without Colliding anywhere.",
                            "Advance TEST!Drive Carefully without Colliding anywhere.",
                            "Pro TEST!Drive Carefully without Colliding anywhere."};
    watchVideoAdCount = 1;
    // After the ringing at index 0, odd indices are the restaurant and even ones the customer;
    // adding a single line in the middle swaps the speakers of those after it.
    conversation = {"Ringing....",
                    "Pizza Restuarant: Good Afternoon Studio Pizza, How Can i Help You.",
                    "Cutomer: I Like One Large Pizza Please, With Onion And Olive.",
                    "Pizza Restuarant: Ok Done AnyThink else?",
                    "Cutomer: No Just One Large Pizza.",
                    "Pizza Restuarant: Ok Great So That Large Pizza With Onion And Olive.",
                    "Cutomer: Yes That's Right , How Much is That.",
                    "Pizza Restuarant: That 15$ Send Me Your Location please.",
                    "Cutomer: Ok I Will",
                    "Pizza Restuarant: Ok Thank You For Your Order Good Bye.",
                    "Cutomer: Good Bye."};
    pickpassenger = false;
}
