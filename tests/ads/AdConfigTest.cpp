/*
 * Tests how the ad configuration is filled at creation, what the networks and the log receive from
 * it, and the screen and switching helpers of AppController_Vok. The configuration tests go
 * through the kit fixture and set remote values before StartKit, because creation is the moment
 * they are read. The helper tests build a bare Engine of their own, with log echo off, and need no
 * ad kit.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AdKitFixture.h"
#include "ads/AppController_Vok.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace {

// One row of the table below: the network state and remote values going in, and the slots and flag
// expected out.
struct RemoteCase {
    const char* name;
    std::string reachability;
    std::vector<std::pair<std::string, RemoteConfig::Value>> remote;
    std::vector<int> priorities;  // AdPriority0..4 afterwards
    bool chartboost;
};

class AdsIdsTest : public AdKitTest, public ::testing::WithParamInterface<RemoteCase> {
protected:
    // Reachability goes to the base constructor because the engine takes its options when it is
    // built.
    AdsIdsTest() : AdKitTest(GetParam().reachability) {}
};

// The remote values held at creation fill the slots when the device is online; offline the
// defaults do, whatever the remote configuration holds. Nothing is range-checked.
TEST_P(AdsIdsTest, CreationReadsThePrioritiesFromTheRemoteConfigurationWhenOnline) {
    const RemoteCase& c = GetParam();
    for (const auto& [key, value] : c.remote) engine.remoteConfig().Set(key, value);
    StartKit();
    EXPECT_EQ((std::vector<int>{AdsIds_Vok::AdPriority0, AdsIds_Vok::AdPriority1, AdsIds_Vok::AdPriority2,
                                AdsIds_Vok::AdPriority3, AdsIds_Vok::AdPriority4}),
              c.priorities);
    EXPECT_EQ(AdsIds_Vok::CB_Promotion, c.chartboost);
}

// In OnlineAppLovinFirst the held 3.0 becomes the integer 3 in slot 0, while slots 1 to 4 keep
// their defaults. KeysAreCaseSensitive holds CB_Promotion, which is not the key CB_promotion, so
// the flag stays false. Each name becomes a test name suffix and must be unique, made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdsIdsTest,
    ::testing::Values(
        RemoteCase{"OnlineNothingHeld", "online", {}, {0, 1, 2, 3, 4}, false},
        RemoteCase{"OnlineAppLovinFirst", "online", {{"CB_promotion", true}, {"AdPriority0", 3.0}}, {3, 1, 2, 3, 4}, true},
        RemoteCase{"OutOfRangeStoredUnchanged", "online", {{"AdPriority2", 7.0}, {"AdPriority4", -9.0}}, {0, 1, 7, 3, -9}, false},
        RemoteCase{"KeysAreCaseSensitive", "online", {{"CB_Promotion", true}}, {0, 1, 2, 3, 4}, false},
        RemoteCase{"OfflineIgnoresTheRemote", "offline", {{"CB_promotion", true}, {"AdPriority0", 3.0}}, {0, 1, 2, 3, 4}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OfflineAdKitTest, AStartWithoutNetworkKeepsChartboostOffUntilTheConfigurationIsCreatedAgain) {
    // Held before creation, so the false below comes from being offline and not from a missing
    // value.
    engine.remoteConfig().Set("CB_promotion", true);
    StartKit();
    EXPECT_FALSE(AdsIds_Vok::CB_Promotion);
    Seconds(2);  // whatever happens meanwhile, nothing reads the remote again
    EXPECT_FALSE(AdsIds_Vok::CB_Promotion);
}

TEST_F(AdKitTest, IdsReachTheNetworksButNeverTheLog) {
    StartKit();
    // Longer than the 1 s loads, so messages written on loading are in the log too.
    Seconds(1.5);
    EXPECT_TRUE(engine.log().Contains("AdMob: initialised (sandbox)"));
    EXPECT_TRUE(engine.log().Contains("AppLovin: initialised (sandbox)"));
    EXPECT_TRUE(engine.log().Contains("EngineAds: initialised (sandbox)"));
    EXPECT_TRUE(engine.log().Contains("Chartboost: started (sandbox)"));
    EXPECT_EQ(AdMob_Vok::bannerID, "admob-banner-1234");
    EXPECT_EQ(AdMob_Vok::interstitialID, "admob-inter-1234");
    EXPECT_EQ(AdMob_Vok::appId, std::optional<std::string>("admob-app-id-1234"));
    EXPECT_EQ(Lovin_Vok::sdkKey, "applovin-key-1234");
    // The ids that the fixture sets end in one of these two groups of digits, so two searches
    // cover them.
    for (const char* secret : {"1234", "5678"}) EXPECT_FALSE(engine.log().Contains(secret)) << secret;
}

TEST(AppControllerTest, ConvertsBetweenTheReferenceLayoutAndTheScreen) {
    EngineOptions options;
    options.echoLog = false;
    Engine engine(std::move(options));
    engine.display().SetSize(1920, 1080);
    // The reference layout is 1280 by 720, so at 1920 by 1080 the factor is 1.5 both ways: 360
    // becomes 540, and back again 540 becomes 360.
    EXPECT_FLOAT_EQ(AppController_Vok::getMWidth(1280), 1920);
    EXPECT_FLOAT_EQ(AppController_Vok::getMHeight(360), 540);
    EXPECT_FLOAT_EQ(AppController_Vok::getRWidth(960), 640);
    EXPECT_FLOAT_EQ(AppController_Vok::getRHeight(540), 360);
    engine.display().SetSize(0, 0);  // a minimised window
    // Converting back divides by the screen size, so a size of zero has to give 0 and not
    // infinity.
    EXPECT_EQ(AppController_Vok::getRWidth(960), 0);
    EXPECT_EQ(AppController_Vok::getRHeight(540), 0);
}

// Sits on the trigger zone and counts the overlaps that end there.
struct ExitCounter : Component {
    int exits = 0;
    void OnTriggerExit(Collider&) override { ++exits; }
};

TEST(AppControllerTest, SwitchesNodesAndCollidersOffInGroups) {
    EngineOptions options;
    options.echoLog = false;
    Engine engine(std::move(options));
    SceneNode *zone = nullptr, *car = nullptr, *button = nullptr;
    engine.scenes().Register("s", [&](Scene& s) {
        zone = &s.root().AddChild("zone");
        // Zone and car are both left at their default position, so their boxes overlap from the
        // start. The zone's box is a trigger, the car's is solid.
        Collider::AddBox(*zone, {6, 1, 6}, true);
        zone->AddComponent<ExitCounter>();
        car = &s.root().AddChild("car");
        car->AddComponent<Rigidbody>();
        Collider::AddBox(*car, {2, 1, 4});
        button = &s.root().AddChild("button");
    });
    engine.LoadScene("s");
    // Lets physics register the overlap first; without one there would be no Exit to count.
    for (int i = 0; i < 5; ++i) engine.Frame(1.0 / 60);
    auto& counter = *zone->GetComponent<ExitCounter>();

    // As a button's action: the Exit comes when the action returns. Nodes without a collider pass.
    engine.RunAction([&] { AppController_Vok::CollidersOff({car, button, nullptr}, false); });
    EXPECT_EQ(counter.exits, 1) << "switching a collider off ends its overlaps";
    EXPECT_TRUE(car->activeSelf());
    // The overlap has to form again over the next frames, or the second Exit could not happen.
    AppController_Vok::CollidersOff({car}, true);
    for (int i = 0; i < 5; ++i) engine.Frame(1.0 / 60);
    // ButtonsOff switches whole nodes where CollidersOff left the car's node active; the car's
    // overlap ends either way.
    engine.RunAction([&] { AppController_Vok::ButtonsOff({car, button}, false); });
    EXPECT_EQ(counter.exits, 2) << "the collider took part in physics again";
    EXPECT_FALSE(button->activeSelf());
    AppController_Vok::ButtonsOff({button}, true);
    EXPECT_TRUE(button->activeSelf());
}

}  // namespace
