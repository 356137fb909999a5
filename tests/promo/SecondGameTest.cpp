// A second game started on a data directory that a first one holds: it shows what the first one
// cached, takes its own downloads of the promotion and the remote configuration, and leaves every
// file of the first one as it was, to the byte and the modification time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "PromoFixture.h"
#include "platform/PrefsStore.h"
#include "platform/Sprite.h"
#include "support/FolderSnapshot.h"

namespace fs = std::filesystem;

namespace {

// The remote configuration as the first game fetched it (/config/1) and as it stands when the
// second one starts (/config/2).
void ConfigRoutes(httplib::Server& s, LoopbackServer&) {
    s.Get("/config/1", [](const httplib::Request&, httplib::Response& r) { r.set_content(R"({"coins": 1})", "application/json"); });
    s.Get("/config/2", [](const httplib::Request&, httplib::Response& r) {
        r.set_content(R"({"coins": 2, "speed": 3})", "application/json");
    });
}

class SecondGameTest : public PromoTest {
protected:
    // What the first game leaves while it runs: its cache of version 1 (3 apps) and its remote
    // configuration, or nothing at all.
    void FirstGameCaches() {
        remoteConfigUrl = config.Url("/config/1");
        Cache(1, 3);
        engine.reset();
    }
    // The second game starts while the first one holds the lock, and finds version 2 (2 apps,
    // icons of other shades) and a newer remote configuration.
    void SecondGameStarts() {
        server.ServeDescriptor(2, 2);
        server.Serve("/icon/0", Png(200));
        server.Serve("/icon/1", Png(210));
        remoteConfigUrl = config.Url("/config/2");
        StartRun();
    }

    LoopbackServer config{ConfigRoutes};
};

TEST_F(SecondGameTest, ShowsTheCacheKeepsItsDownloadsInMemoryAndChangesNoneOfTheFirstGamesFiles) {
    struct Case {
        const char* what;
        std::function<void()> first;  // what the first game leaves in the directory
        bool cachedShows;                            // the second shows the first's promotion at once
        int coinsAtStart;                            // the remote value it starts with
        std::string logged;                          // a line the second game's log holds
    };
    const Case cases[] = {
        {"a first game with its cache", [this] { FirstGameCaches(); }, true, 1,
         "remote configuration: held for this run only, as this run does not own the data directory"},
        {"a first game whose cached descriptor does not parse",
         [this] {
             FirstGameCaches();
             std::ofstream(data / "promo" / "descriptor.json", std::ios::trunc) << "not json";
         },
         false, 1, "does not hold a descriptor; it is left as it is, since this run does not own the data directory"},
        {"a first game with nothing cached yet", [] {}, false, 0,
         "remote configuration: held for this run only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.reset();
        for (const auto& entry : fs::directory_iterator(data.path())) fs::remove_all(entry.path());
        c.first();
        Log firstLog;
        firstLog.SetEcho(false);
        auto firstGame = std::make_unique<FilePrefsStore>(data.path(), firstLog);  // it holds the lock from here
        ASSERT_TRUE(firstGame->ownsDataDirectory());
        const FolderSnapshot before = FolderSnapshot::Of(data.path());

        SecondGameStarts();
        EXPECT_EQ(engine->remoteConfig().GetInt("coins", 0), c.coinsAtStart) << "the kept remote configuration is read";
        // The cached icon is decoded off the main thread; the newer descriptor is asked for only
        // once the window shows it, so nothing downloaded can show first.
        ASSERT_TRUE(FramesUntil(*engine, [this] { return engine->pictures().pendingCount() == 0; }));
        EXPECT_EQ(handler->PromoImage->sprite != nullptr, c.cachedShows);
        if (c.cachedShows) {
            EXPECT_EQ(handler->PromoImage->sprite->rgba()[0], 10 * handler->randomNumberofApps + 10);
        }
        Settle();

        // What it downloaded is what it uses for the rest of the run.
        EXPECT_EQ(engine->remoteConfig().GetInt("coins", 0), 2);
        EXPECT_EQ(engine->remoteConfig().GetInt("speed", 0), 3);
        EXPECT_EQ(Cached(), server.Descriptor(2, 2));
        EXPECT_TRUE(files().HasIconFor(0, 2) && files().HasIconFor(1, 2));
        if (c.cachedShows) {
            EXPECT_FALSE(files().imageFileExists(2)) << "the icon the new version dropped reads as deleted";
            EXPECT_FALSE(files().ReadImage(2).has_value());
        }
        for (int visit = 0; visit < 2; ++visit) {
            ASSERT_NE(handler->PromoImage->sprite, nullptr);
            EXPECT_EQ(handler->PromoImage->sprite->rgba()[0], 200 + 10 * handler->randomNumberofApps)
                << "the downloaded icon, not the one on disk";
            server.ClearRequests();
            Visit();  // a later visit in the same run reads the run's own files
            Settle();
            EXPECT_TRUE(server.requests().empty());
        }
        EXPECT_TRUE(Logged(c.logged)) << engine->log().lines().back().text;
        engine.reset();

        EXPECT_EQ(FolderSnapshot::Of(data.path()), before);
        EXPECT_TRUE(firstLog.lines().empty());
    }
}

// The owner moves a cached icon the decoder refuses out of the way; a second game only stops
// reading it, so the first one's file stays where it is.
TEST_F(SecondGameTest, LeavesACachedIconTheDecoderRefusesInPlace) {
    FirstGameCaches();
    for (int i = 0; i < 3; ++i) std::ofstream(data / "promo" / ("icon-" + std::to_string(i)), std::ios::trunc) << "not a picture";
    Log firstLog;
    firstLog.SetEcho(false);
    auto firstGame = std::make_unique<FilePrefsStore>(data.path(), firstLog);
    ASSERT_TRUE(firstGame->ownsDataDirectory());
    const FolderSnapshot before = FolderSnapshot::Of(data.path());

    SecondGameStarts();
    Settle();
    EXPECT_TRUE(Logged("is neither a PNG nor a JPEG picture"));
    engine.reset();

    EXPECT_EQ(FolderSnapshot::Of(data.path()), before);
}

}  // namespace
