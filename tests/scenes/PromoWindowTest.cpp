/*
 * Checks the main menu's promotion window end to end: a real engine downloads a descriptor and an
 * icon from an in-process HTTP server and shows the app they describe. Start has to come first in
 * each test, since it creates the engine that Node and Until use. Downloads finish in real time,
 * so a test that needs them runs frames through Until. The outcome is read from the scene, the
 * recorded opened addresses and the server's request count.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "SceneFixture.h"
#include "platform/ui/Image.h"
#include "promo/SelfCrossPromotionHandler.h"
#include "support/LoopbackServer.h"
#include "support/PictureBytes.h"
#include "support/TempDir.h"

namespace {

// The main menu's promotion window against a publisher's server on the loopback address.
class PromoWindowTest : public ::testing::Test {
protected:
    // Settings are complete before the options are moved into the engine; the local options object
    // must not be used after that.
    void Start(const std::string& descriptorUrl) {
        EngineOptions options;
        options.echoLog = false;
        options.assetsDirectory = PIZZACAB_ASSETS_DIR;
        DeclareGameSettings(options.settings);
        options.settings.Set("networkReachability", std::string("offline"));  // no interstitial in the way
        options.dataDirectory = data.path();
        options.settings.Set("promoDescriptorUrl", descriptorUrl);
        engine = std::make_unique<Engine>(std::move(options));
        RegisterScenes(engine->scenes());
        engine->LoadScene("_MainMenu");
        engine->Frame(1.0 / 60);
    }
    // Frames until `done`, on the wall clock since the downloads are real.
    bool Until(const std::function<bool()>& done) {
        // The limit turns a download that never arrives into a false result, and so a failed
        // assertion, instead of an endless loop.
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            engine->Frame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    SceneNode& Node(const std::string& path) { return *engine->Find("Canvas/_MMobject/crossPromo/" + path); }

    // Members are destroyed in reverse order: the engine goes first, then the server, then the
    // directory holding the engine's data.
    TempDir data;
    LoopbackServer server{[](httplib::Server& s, LoopbackServer& self) {
        s.Get("/descriptor.json", [&self](const httplib::Request&, httplib::Response& r) {
            r.set_content(R"({"Version": 1, "AppsList-Linux": [{"AppTitle": "Pizza Drift", "IconUrl": ")" +
                              self.Url("/icon.png") + R"(", "Id": "com.pizzacab.pizzadrift"}]})",
                          "application/json");
        });
        s.Get("/icon.png", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(PngBytes(Pixels::Filled(64, 64, 200, 40, 40)), "image/png");
        });
    }};
    std::unique_ptr<Engine> engine;
};

TEST_F(PromoWindowTest, TheStartScreenShowsAnAppWhoseButtonsOpenItsStorePage) {
    Start(server.Url("/descriptor.json"));
    ASSERT_FALSE(Node("crossPromoWindow").activeSelf()) << "nothing to show before the download";
    ASSERT_TRUE(Until([&] { return Node("crossPromoWindow").activeSelf(); }));
    const Image& icon = *Node("crossPromoWindow/PlayBtn/PromoImage").GetComponent<Image>();
    EXPECT_TRUE(icon.enabled);
    ASSERT_NE(icon.sprite, nullptr);
    EXPECT_EQ(icon.sprite->width(), 64);
    Node("crossPromoWindow/PlayBtn").GetComponent<Button>()->Click();
    Node("crossPromoWindow/OkBtn").GetComponent<Button>()->Click();
    const std::string page = "https://play.google.com/store/apps/details?id=com.pizzacab.pizzadrift";
    // Both buttons lead to the same page, built from the descriptor's Id, so two clicks record it
    // twice.
    EXPECT_EQ(engine->urlOpener().opened(), (std::vector<std::string>{page, page}));
}

TEST_F(PromoWindowTest, WithoutADescriptorAddressTheWindowStaysClosedAndNothingIsFetched) {
    Start("");
    // Thirty frames are half a second of game time in which a request could start.
    for (int i = 0; i < 30; ++i) engine->Frame(1.0 / 60);
    EXPECT_FALSE(Node("crossPromoWindow").activeSelf());
    EXPECT_EQ(server.requests(), 0);
    EXPECT_EQ(engine->web().activeCount(), 0u);
}

}  // namespace
