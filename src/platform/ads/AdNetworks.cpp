/*
 * Builds the four ad network clients on one shared SandboxCore and forwards polling, forced fills
 * and the ending of a shown ad to that core. A small table ties each network's id to its key and
 * name, for parsing, lookup and the settings' descriptions.
 */
#include "platform/ads/AdNetworks.h"

#include "platform/Settings.h"
#include "platform/ads/detail/SandboxCore.h"

namespace {

struct Known {
    AdNetworkId id;
    const char* key;
    const char* name;
};
// Rows must stay in AdNetworkId order, because KeyOf and NameOf use the id as the index: AppLovin
// is 2, so it reads the third row.
constexpr Known kNetworks[] = {
    {AdNetworkId::AdMob, "admob", "AdMob"},
    {AdNetworkId::Chartboost, "chartboost", "Chartboost"},
    {AdNetworkId::AppLovin, "applovin", "AppLovin"},
    {AdNetworkId::EngineAds, "engineads", "EngineAds"},
};

}  // namespace

void AdNetworks::DeclareSettings(Settings& settings) {
    settings.Declare(kLoadSeconds, 1.0, {0, 3600}, "unscaled seconds a sandbox ad network takes to load an ad");
    for (const Known& n : kNetworks) {
        // The id also indexes kFillChance, so that array must keep the enum's order too. The
        // default of 1 lets every load fill.
        settings.Declare(kFillChance[static_cast<int>(n.id)], 1.0, {0, 1},
                         std::string("the chance (0 to 1) that a load of the sandbox ") + n.name +
                             " network finds an ad");
    }
}

// core_ is declared before the clients, so it is constructed by the time they receive it; keep
// that order.
AdNetworks::AdNetworks(Engine& engine)
    : core_(std::make_shared<detail::SandboxCore>(engine)),
      admob_(detail::MakeSandboxAdMob(core_)),
      chartboost_(detail::MakeSandboxChartboost(core_)),
      appLovin_(detail::MakeSandboxAppLovin(core_)),
      engineAds_(detail::MakeSandboxEngineAds(core_)) {}

AdNetworks::~AdNetworks() = default;

AdMobClient& AdNetworks::admob() { return *admob_; }
ChartboostClient& AdNetworks::chartboost() { return *chartboost_; }
AppLovinClient& AdNetworks::appLovin() { return *appLovin_; }
EngineAdsClient& AdNetworks::engineAds() { return *engineAds_; }

void AdNetworks::Poll() { core_->Poll(); }
void AdNetworks::ForceFill(AdNetworkId network, std::optional<bool> fill) { core_->ForceFill(network, fill); }
std::optional<AdNetworks::Showing> AdNetworks::showing() const { return core_->showing(); }
std::optional<double> AdNetworks::lastInterstitialShownAt() const { return core_->lastInterstitialShownAt(); }
bool AdNetworks::End(Ending how) { return core_->End(how); }

// Matches exactly, case included: "admob" gives AdMob, while "AdMob" or an empty key gives
// nullopt.
std::optional<AdNetworkId> AdNetworks::ParseKey(std::string_view key) {
    for (const Known& n : kNetworks) {
        if (key == n.key) return n.id;
    }
    return std::nullopt;
}

const char* AdNetworks::KeyOf(AdNetworkId network) { return kNetworks[static_cast<int>(network)].key; }
const char* AdNetworks::NameOf(AdNetworkId network) { return kNetworks[static_cast<int>(network)].name; }
