/*
 * Ties the recording of runs to the game's own state: the mode and stored choices name the level,
 * and everything that shapes play is written out as one long text and hashed. That text holds
 * constants, tables, car descriptions and city files in a fixed order, so a changed value or a
 * changed order gives another fingerprint. Best runs are kept through a subscription rather than
 * by a direct call.
 */
#include "scenes/LevelReplay.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "game/GameConstants.h"
#include "game/GhostCar.h"
#include "game/PersonalBests.h"
#include "game/PrefKeys.h"
#include "game/Rewards.h"
#include "platform/PrefsStore.h"
#include "platform/SceneNode.h"
#include "platform/ReplayArchive.h"
#include "platform/ReplayFile.h"
#include "platform/Time.h"
#include "scenes/TaxiFleet.h"

namespace LevelReplay {

Level Playing(const PrefsStore& prefs) {
    switch (GameConstants::currentMode) {
        case 2: return {"test", prefs.GetInt(PrefKeys::SelectedDrivingTest, 1)};
        case 3: return {"career", 1};
        case 4: return {"mission", prefs.GetInt(PrefKeys::SelectedMission, 1)};
        default: return {"free", 1};  // any other number plays as free roam
    }
}

std::string RulesFingerprint(const std::filesystem::path& assetsDirectory) {
    std::ostringstream rules;
    // Seventeen significant digits tell any two doubles apart, so even a tiny change to the step
    // or a reward reaches the hash.
    rules.precision(17);
    rules << "revision " << kRulesRevision << "\nstep " << Time::kFixedDeltaTime << "\n";
    rules << "rewards " << Rewards::kFareCoinsLeast << " " << Rewards::kFareCoinsPastMost << " " << Rewards::kFreeRoamFareXP
          << " " << Rewards::kCareerDeliveryXP << " " << Rewards::kMissionCompleteXP << " "
          << Rewards::kDrivingTestPassedXP << " " << Rewards::kDrivingTestPassedCoins << " "
          << Rewards::kLevelCoinsPerNumber << " " << Rewards::kTrafficFineXP << " " << Rewards::kLevelFailedXP << "\n";
    // The bar before each entry keeps "ab", "c" distinct from "a", "bc".
    auto list = [&](const char* name, const auto& table) {
        rules << name;
        for (const auto& entry : table) rules << "|" << entry;
        rules << "\n";
    };
    list("missionsTime", GameConstants::missionsTime);
    list("missionsObjective", GameConstants::missionsObjective);
    list("drivingtestObjective", GameConstants::drivingtestObjective);
    list("passengernames", GameConstants::passengernames);
    list("maleNames", GameConstants::maleNames);
    list("femaleNames", GameConstants::femaleNames);
    list("placesNames", GameConstants::placesNames);
    list("completeTour", GameConstants::completeTour);
    list("conversation", GameConstants::conversation);
    // CarDescription gives only the model name and the top speed in whole km/h (18 m/s becomes
    // 65), so a change to grip or mass does not show here and needs kRulesRevision raised.
    for (int car = 1; car <= kCarCount; ++car) rules << "car " << car << " " << CarDescription(car) << "\n";
    // The city map: its files under assets/city, in name order.
    std::vector<std::filesystem::path> files;
    // With ec, a directory that cannot be opened gives an empty loop instead of an exception.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(assetsDirectory / "city", ec)) {
        if (e.is_regular_file(ec) && e.path().extension() != ".md") files.push_back(e.path());
    }
    // Directory iteration has no specified order, and the hash depends on order.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        rules << "file " << file.filename().string() << "\n" << std::string(std::istreambuf_iterator<char>(in), {}) << "\n";
    }
    // Sixteen zero-padded digits and the terminating null.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(ReplayHash(rules.str())));
    return hex;
}

std::uint64_t SceneDigest(const Engine& engine) {
    return ReplaySceneDigest(engine, [](const SceneNode& node) { return node.GetComponent<GhostCar>() != nullptr; });
}

void KeepBestRuns() {
    PersonalBests::newBestTime.Subscribe(
        [](GameMode mode, int level) { ReplayArchive::KeepAsBest(PersonalBests::ModeWord(mode), level); });
}

}  // namespace LevelReplay
