// A seed decides the game: whenever the promotion's descriptor arrives (at once, late, after the
// player left the menu, or never), a run of the same seed pays the same fares at the same frames.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "SceneFixture.h"
#include "promo/SelfCrossPromotionHandler.h"
#include "scenes/GameHooks.h"
#include "support/LoopbackServer.h"
#include "support/PictureBytes.h"
#include "support/TempDir.h"

namespace {

enum class Arrival {
    AtOnce,        // the descriptor answers as soon as it is asked for
    LateInMenu,    // it is held until the menu has run a while, and lands while the menu shows
    AfterTheMenu,  // it is held until the player has left the menu (the request is dropped then)
    NotFound,      // the server answers 404
};

// One coin total the run reached, and the frame it was reached in.
struct Payment {
    int frame;
    int coins;
    bool operator==(const Payment&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Payment& p) { return out << p.coins << " coins at frame " << p.frame; }

class SeedDecidesTheGameTest : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60;
    static constexpr int kMenuFrames = 600;       // as long in every run, so only the arrival differs
    static constexpr int kPlayFrames = 200 * 60;  // two fares' worth of free roam with the autopilot

    // Plays seed 1 from the main menu into free roam with the autopilot, and lists the coin
    // totals paid on the way. `promoShown` tells whether the promotion had an app on show.
    std::vector<Payment> Play(Arrival arrival, bool& promoShown) {
        arrival_ = arrival;
        released_ = arrival == Arrival::AtOnce;
        TempDir data;
        EngineOptions options = SceneTest::Options();
        options.seed = 1;
        options.dataDirectory = data.path();
        options.settings.Set("promoDescriptorUrl", server.Url("/descriptor.json"));
        Engine engine(std::move(options));
        RegisterScenes(engine.scenes());
        for (const char* key : {PrefKeys::HintSeenFreeMode, PrefKeys::HintSeenCareerMode, PrefKeys::HintSeenMissionMode,
                                PrefKeys::HintSeenDrivingMode}) {
            engine.prefs().SetInt(key, 1);
        }
        engine.LoadScene("_MainMenu");
        SelfCrossPromotionHandler& promo = *Named(engine, "crossPromo").GetComponent<SelfCrossPromotionHandler>();
        for (int frame = 0; frame < kMenuFrames; ++frame) {
            if (arrival == Arrival::LateInMenu && frame == kMenuFrames / 2) released_ = true;
            engine.Frame(kStep);
            // The download is real: while an answer is on its way, the menu's frames wait for it
            // on the wall clock. The menu runs as many frames either way.
            bool awaited = false;
            switch (arrival) {
                case Arrival::AtOnce:
                case Arrival::LateInMenu: awaited = released_ && promo.id.empty(); break;
                case Arrival::NotFound: awaited = !engine.log().Contains("SelfCrossPromo: WWW error"); break;
                case Arrival::AfterTheMenu: break;
            }
            if (awaited) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        promoShown = !promo.id.empty();

        Press(engine, "btn.PlayLevelSelection");
        Press(engine, "btn.FreeModeClicked");
        released_ = true;  // from here on, an answer finds no one waiting for it
        for (int frame = 0; frame < 600 && engine.activeScene()->name() != "_GamePlay"; ++frame) engine.Frame(kStep);
        engine.Frame(kStep);
        SetAutopilot(engine, true);
        std::vector<Payment> paid;
        int coins = 0;
        for (int frame = 0; frame < kPlayFrames; ++frame) {
            engine.Frame(kStep);
            int now = engine.prefs().GetInt(PrefKeys::TotalCoins, 0);
            if (now != coins) paid.push_back({frame, coins = now});
        }
        return paid;
    }
    // A held answer must not outlast the test, whatever failed.
    ~SeedDecidesTheGameTest() override { released_ = true; }

    static SceneNode& Named(Engine& engine, const std::string& name) {
        SceneNode* found = nullptr;
        engine.ForEachNode([&](SceneNode& n) {
            if (n.name() == name && (!found || n.activeInHierarchy())) found = &n;
        });
        if (!found) throw std::runtime_error("no node " + name);
        return *found;
    }
    static void Press(Engine& engine, const std::string& name) {
        Button& button = *Named(engine, name).GetComponent<Button>();
        ASSERT_TRUE(button.interactable && button.node().activeInHierarchy()) << name;
        button.Click();
        engine.Frame(kStep);
    }

    std::atomic<Arrival> arrival_{Arrival::AtOnce};
    std::atomic<bool> released_{false};
    LoopbackServer server{[this](httplib::Server& s, LoopbackServer& self) {
        s.Get("/descriptor.json", [this, &self](const httplib::Request&, httplib::Response& r) {
            if (arrival_ == Arrival::NotFound) {
                r.status = 404;
                return;
            }
            while (!released_) self.Stall(0.005);
            // Three apps, so that the pick is a real draw.
            std::string apps;
            for (int i = 0; i < 3; ++i) {
                apps += std::string(i ? "," : "") + R"({"AppTitle": "App", "IconUrl": ")" + self.Url("/icon.png") +
                        R"(", "Id": "com.example.app)" + std::to_string(i) + "\"}";
            }
            r.set_content(R"({"Version": 1, "AppsList-Linux": [)" + apps + "]}", "application/json");
        });
        s.Get("/icon.png", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(PngBytes(Pixels::Filled(8, 8, 200, 40, 40)), "image/png");
        });
    }};
};

TEST_F(SeedDecidesTheGameTest, TheFaresAreTheSameWheneverTheDescriptorArrives) {
    struct Case {
        const char* what;
        Arrival arrival;
        bool promoShown;
    };
    const Case cases[] = {
        {"the descriptor at once", Arrival::AtOnce, true},
        {"the descriptor late, while the menu shows", Arrival::LateInMenu, true},
        {"the descriptor after the menu", Arrival::AfterTheMenu, false},
        {"no descriptor (404)", Arrival::NotFound, false},
    };
    std::vector<Payment> first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool shown = false;
        std::vector<Payment> paid = Play(c.arrival, shown);
        ASSERT_EQ(shown, c.promoShown) << "the descriptor did not arrive as the case means";
        ASSERT_GE(paid.size(), 2u) << "the autopilot should have been paid two fares";
        if (first.empty()) first = paid;
        EXPECT_EQ(paid, first);
    }
}

}  // namespace
