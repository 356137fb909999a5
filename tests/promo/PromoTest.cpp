/*
 * Plays the promotion window end to end against a local server. A test first sets what the server
 * answers and what the cache holds, then starts the engine, runs frames until downloads and
 * decoding are over, and checks the requests, the stored files, the log and the window's state.
 * The answers must be in place before a start, because loading the scene sets the downloads going.
 * Starting again replaces the engine and its log but keeps the data directory and the server's
 * list of requests, so tests clear that list where they want one run's traffic alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PromoFixture.h"
#include "platform/Sprite.h"

namespace {

// The server notes a request by its bare path, so this and Icon() can be compared directly with
// requests().
const std::string kDescriptor = "/descriptor.json";

// Unless a test replaces the answer, the picture at this path has shade 10 * i + 10, so icon 3 is
// recognised by a first byte of 40.
std::string Icon(int i) { return "/icon/" + std::to_string(i); }

// --- Descriptor and cache ----------------------------------------------------------------

TEST_F(PromoTest, AFirstLaunchDownloadsStoresAndShowsOnceARun) {
    server.ServeDescriptor(1, 4);
    StartRun();
    Settle();
    EXPECT_TRUE(Logged("SelfCrossPromo: First time file load"));
    EXPECT_TRUE(Logged("SelfCrossPromo: data path: " + files().settingsFilePath().string()));
    EXPECT_EQ(Cached(), server.Descriptor(1, 4));
    // Compares the whole list, so it also pins the order, descriptor first and then icons by
    // index, and that nothing is fetched twice.
    EXPECT_EQ(server.requests(), (std::vector<std::string>{kDescriptor, Icon(0), Icon(1), Icon(2), Icon(3)}));
    ASSERT_FALSE(handler->id.empty());
    // randomNumberofApps is the index of the chosen app in the list, not a number of apps.
    EXPECT_EQ(handler->id, "com.example.app" + std::to_string(handler->randomNumberofApps));
    ASSERT_TRUE(handler->PromoImage->enabled);
    ASSERT_NE(handler->PromoImage->sprite, nullptr);
    EXPECT_EQ(handler->PromoImage->sprite->rgba()[0], 10 * handler->randomNumberofApps + 10) << "the chosen app's icon";
    // Opened() clicks the Play button itself and returns only the addresses which that click
    // added.
    EXPECT_EQ(Opened(), std::vector<std::string>{"https://store.example/store/apps/details?id=" + handler->id});

    // A second visit in the same run works from the cache and downloads nothing.
    server.ClearRequests();
    // Loads the scene again in the same engine. Build() makes a new handler and points `handler`
    // at it, so the id checked below was chosen on this visit.
    Visit();
    Settle();
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(handler->id.empty());
}

TEST_F(PromoTest, ANextStartShowsFromTheCacheThenChecksForANewerVersionOnce) {
    Cache(1, 4);
    // Cache() ended by clearing the requests, so the list checked below belongs to this start
    // alone.
    StartRun();
    // Waits for the choice only. Settling first would not show whether the app had been chosen
    // before or after the version check.
    ASSERT_TRUE(FramesUntil(*engine, [this] { return !handler->id.empty(); })) << "an app is chosen from the cache";
    Settle();
    EXPECT_EQ(server.requests(), std::vector<std::string>{kDescriptor});
    EXPECT_TRUE(Logged("SelfCrossPromo: Downloaded version is not new."));
    EXPECT_EQ(Cached(), server.Descriptor(1, 4));

    server.ServeDescriptor(0, 2);  // a lower version is no newer either
    StartRun();
    Settle();
    EXPECT_EQ(Cached(), server.Descriptor(1, 4));
}

TEST_F(PromoTest, AHigherVersionWithFewerAppsDropsTheirIconsAndFetchesTheRestAgain) {
    Cache(1, 5);
    server.ServeDescriptor(2, 3);
    StartRun();
    Settle();
    // Icons 0 to 2 were already on disk from version 1, yet they are requested again: a file
    // counts only for the version it was fetched for.
    EXPECT_EQ(server.requests(), (std::vector<std::string>{kDescriptor, Icon(0), Icon(1), Icon(2)}));
    EXPECT_EQ(Cached(), server.Descriptor(2, 3));
    for (int i : {0, 1, 2}) EXPECT_TRUE(files().imageFileExists(i)) << i;
    for (int i : {3, 4}) EXPECT_FALSE(files().imageFileExists(i)) << i;
    // The choice must fall in the new list of three. An index of 3 or 4, valid for the old list,
    // would point past its end.
    EXPECT_LT(handler->randomNumberofApps, 3);
}

TEST_F(PromoTest, MissingIconsAreFetchedInIndexOrderBeforeAnAppIsChosen) {
    Cache(1, 4);
    // The engine started by Cache() is still alive here, so its file store can be used to make the
    // gaps that the next start finds.
    files().DeleteImage(0);
    files().DeleteImage(2);
    StartRun();
    // StartRun() has run a single frame, with the two downloads still to come.
    EXPECT_TRUE(handler->id.empty()) << "no app is chosen before the icons are in";
    Settle();
    // The gaps are filled from the cached descriptor's addresses before the server is asked for a
    // newer version, hence the descriptor comes last.
    EXPECT_EQ(server.requests(), (std::vector<std::string>{Icon(0), Icon(2), kDescriptor}));
    EXPECT_FALSE(handler->id.empty());
}

// The descriptor is stored before its icons: a run that ends in between must not leave the old
// icons standing for the new version.
TEST_F(PromoTest, IconsOfAnEarlierVersionAreFetchedAgainAfterARunEndedBetweenDescriptorAndIcons) {
    Cache(1, 3);
    server.ServeDescriptor(2, 3);
    // The server holds this answer for 20 s, which leaves time to end the run in between. The
    // stall is used up by the first request, so the next run gets the icon as usual.
    server.Serve(Icon(0), "", PromoServer::kStall);
    StartRun();
    // The server notes a request before it stalls, so a count of 1 means that the icon was asked
    // for and has not been answered.
    ASSERT_TRUE(FramesUntil(*engine, [this] { return server.Count(Icon(0)) == 1; }));
    ASSERT_EQ(Cached(), server.Descriptor(2, 3)) << "the new descriptor is stored, its icons are not";
    server.ClearRequests();
    StartRun();  // the player quit while icon 0 was on its way
    Settle();
    // All three icon files of version 1 still exist, but the cached descriptor is now version 2.
    // The icons are therefore fetched first, as missing ones would be, and the descriptor check
    // follows.
    EXPECT_EQ(server.requests(), (std::vector<std::string>{Icon(0), Icon(1), Icon(2), kDescriptor}));
}

TEST_F(PromoTest, ABrokenCacheIsMovedAsideAndReplacedByADownload) {
    // No engine has run yet, so there is no file store to ask for the path, and the folder has to
    // be made by hand.
    std::filesystem::create_directories(data.path() / "promo");
    std::ofstream(data.path() / "promo" / "descriptor.json") << "{ not json";
    server.ServeDescriptor(1, 2);
    StartRun();
    Settle();
    EXPECT_TRUE(Logged("SelfCrossPromo: Json parse error"));
    EXPECT_EQ(Cached(), server.Descriptor(1, 2));
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(data.path() / "promo")) {
        // Only the start of the name is compared, as the rest of it is not fixed by this test.
        keptAside = keptAside || entry.path().filename().string().starts_with("descriptor.json.corrupt-");
    }
    EXPECT_TRUE(keptAside);
    EXPECT_FALSE(handler->id.empty());
}

struct BadDescriptor {
    // Becomes part of the test's name, where GoogleTest takes only letters, digits and
    // underscores.
    const char* name;
    std::string body;
};

// PromoTest is already a ::testing::Test, so the parameter comes through WithParamInterface.
// TestWithParam would bring in a second Test base.
class BadDescriptorTest : public PromoTest, public ::testing::WithParamInterface<BadDescriptor> {};

TEST_P(BadDescriptorTest, IsRefusedAndLeavesTheCacheAsItWas) {
    // The cache holds version 1, while the bodies with a usable version say 5. Such a body is
    // refused for its content and not for being old.
    Cache(1, 2);
    server.Serve(kDescriptor, GetParam().body);
    StartRun();
    Settle();
    EXPECT_TRUE(Logged("SelfCrossPromo: Json parse error"));
    EXPECT_TRUE(Logged("SelfCrossPromo: Error parsing downloaded descriptor file"));
    EXPECT_EQ(Cached(), server.Descriptor(1, 2));
    EXPECT_EQ(server.requests(), std::vector<std::string>{kDescriptor}) << "no icon was fetched";
}

// A JSON array of n well-formed entries, so that a body built with it is wrong only in the one
// point its case names.
std::string Apps(int n) {
    std::string list;
    for (int i = 0; i < n; ++i) list += std::string(i ? "," : "") + R"({"AppTitle": "a", "IconUrl": "http://x/i.png", "Id": "a.b"})";
    return "[" + list + "]";
}

// The numbers sit just past a limit or far beyond it: 4294967296 is 2^32, one more than 32 bits
// can hold, and 1e400 is beyond a double, which ends near 1.8e308. The list named for Android is
// well formed but is not the one looked for here, AppsList-Linux.
INSTANTIATE_TEST_SUITE_P(
    Bodies, BadDescriptorTest,
    ::testing::Values(BadDescriptor{"NotJson", "<html>oops</html>"},
                      BadDescriptor{"NoList", R"({"Version": 5})"},
                      BadDescriptor{"ListOfAnotherPlatform", R"({"Version": 5, "AppsList-Android": )" + Apps(1) + "}"},
                      BadDescriptor{"ListNotAnArray", R"({"Version": 5, "AppsList-Linux": {}})"},
                      BadDescriptor{"NoVersion", R"({"AppsList-Linux": )" + Apps(1) + "}"},
                      BadDescriptor{"FractionalVersion", R"({"Version": 5.5, "AppsList-Linux": )" + Apps(1) + "}"},
                      BadDescriptor{"VersionBeyond32Bits", R"({"Version": 4294967296, "AppsList-Linux": )" + Apps(1) + "}"},
                      BadDescriptor{"VersionOutOfRange", R"({"Version": 1e400, "AppsList-Linux": []})"},
                      BadDescriptor{"TooManyApps", R"({"Version": 5, "AppsList-Linux": )" + Apps(51) + "}"},
                      BadDescriptor{"IdNotAText", R"({"Version": 5, "AppsList-Linux": [{"AppTitle": "a", "IconUrl": "u", "Id": 7}]})"},
                      BadDescriptor{"TooDeep", R"({"Version": 5, "AppsList-Linux": [[[[[[[[[[1]]]]]]]]]]})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PromoTest, ADescriptorOverItsCapOrAFailedDownloadLeavesTheCache) {
    Cache(1, 2);
    // The padding alone is 70 * 1024 = 71,680 bytes, over the cap of 65,536. The rest is a valid
    // descriptor of a higher version, so only its size can keep it out of the cache.
    server.Serve(kDescriptor, R"({"Version": 9, "AppsList-Linux": [], "pad": ")" + std::string(70 * 1024, 'x') + "\"}");
    StartRun();
    Settle();
    EXPECT_TRUE(Logged("SelfCrossPromo: WWW error: more than 65536 bytes"));
    // Replaces the oversized answer. The next start has a new log, so the two error lines cannot
    // be mistaken for each other, and the cache is checked once after both failures.
    server.Serve(kDescriptor, "gone", 404);
    StartRun();
    Settle();
    EXPECT_TRUE(Logged("SelfCrossPromo: WWW error: HTTP 404"));
    EXPECT_EQ(Cached(), server.Descriptor(1, 2));
}

// --- Icons -------------------------------------------------------------------------------

struct BadIcon {
    const char* name;
    std::string body;
    // An HTTP status or one of PromoServer's own, kChunked and kStall. With 302 the body is the
    // address redirected to.
    int status;
};

class BadIconTest : public PromoTest, public ::testing::WithParamInterface<BadIcon> {};

TEST_P(BadIconTest, IsNotStoredAndTheOtherIconsStillCome) {
    Cache(1, 3);
    std::string before = *files().ReadSettingsFile();
    server.ServeDescriptor(2, 3);
    server.Serve(Icon(1), GetParam().body, GetParam().status);
    // A web time-out of 2 s lets the stalled icon fail long before the server's 20 s are over.
    StartRun(2);
    Settle();
    EXPECT_TRUE(Logged("SelfCrossPromo: Failded to load image"));
    // Asks for an icon fetched for version 2. A file left from version 1 does not count, which is
    // why icon 1 can fail this check and still be decoded below.
    EXPECT_TRUE(files().HasIconFor(0, 2));
    EXPECT_FALSE(files().HasIconFor(1, 2));
    // Icon 2 is requested after the bad one, so this shows that a failure does not end the round
    // of downloads.
    EXPECT_TRUE(files().HasIconFor(2, 2));
    auto sprite = StoredIcon(1);
    ASSERT_NE(sprite, nullptr) << "the earlier icon is kept";
    // Shade 20 is 10 * 1 + 10, the picture that Cache() stored for version 1.
    EXPECT_EQ(sprite->rgba()[0], 20);
}

// The oversized body is one byte over 2 MiB and is sent without a length, so the excess shows only
// as the bytes arrive. The two corpus pictures arrive with status 200, so they have to be refused
// by the decoder and not by the download.
INSTANTIATE_TEST_SUITE_P(Answers, BadIconTest,
                         ::testing::Values(BadIcon{"NotFound", "<html>404</html>", 404},
                                           BadIcon{"NotAPicture", "<html>hello</html>", 200},
                                           BadIcon{"OverTheCapWithoutALength", std::string(2 * 1024 * 1024 + 1, 'x'), PromoServer::kChunked},
                                           BadIcon{"Stalls", "", PromoServer::kStall},
                                           BadIcon{"AJpegOfEndlessScans", CorpusPicture("bomb-jpeg-scans.jpg"), 200},
                                           BadIcon{"APngInflatingPastItsPixels", CorpusPicture("bomb-png-idat.png"), 200},
                                           BadIcon{"RedirectedToAFile", "file:///etc/passwd", 302}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each bomb is decoded once (one refusal line, off the main thread), never stored, and the
// window shows the app without an icon.
TEST_F(PromoTest, ABombIsRefusedOnceAndNeverStored) {
    struct Case {
        const char* file;
        const char* because;
    };
    for (const Case& c : {Case{"bomb-jpeg-scans.jpg", "is a JPEG of more than 100 scans"},
                          Case{"bomb-png-idat.png", "holds pixel data that inflates to more than"}}) {
        SCOPED_TRACE(c.file);
        // Makes each pass a first launch. Otherwise the second picture would meet the descriptor
        // cached by the first pass.
        std::filesystem::remove_all(data.path() / "promo");
        server.ServeDescriptor(1, 1);
        server.Serve(Icon(0), CorpusPicture(c.file));
        StartRun();
        Settle();
        int refusals = 0;
        // Each comparison adds 0 or 1, so this counts the decoder's lines. A second decoding of
        // the same bytes would make it 2.
        for (const Log::Line& line : engine->log().lines()) refusals += line.text.starts_with("Sprite:");
        EXPECT_EQ(refusals, 1);
        EXPECT_TRUE(Logged(std::string("Sprite: the icon of app 0 ") + c.because));
        EXPECT_TRUE(Logged("SelfCrossPromo: Failded to load image"));
        std::vector<std::string> stored;
        for (const auto& entry : std::filesystem::directory_iterator(data.path() / "promo")) stored.push_back(entry.path().filename());
        // A directory is listed in no particular order, so the names are sorted before they are
        // compared.
        std::sort(stored.begin(), stored.end());
        // Neither an icon file nor one moved aside may be here: the download was refused before
        // anything was written for it.
        EXPECT_EQ(stored, (std::vector<std::string>{"descriptor.json", "icons.json"}));
        EXPECT_EQ(handler->id, "com.example.app0");
        EXPECT_FALSE(handler->PromoImage->enabled);
    }
}

// The downloaded icon is looked at on the decoder's thread: while it is held there, the frames
// go on, nothing is stored and no app is chosen; once it is let through, it is stored and shown.
TEST_F(PromoTest, TheFramesGoOnWhileADownloadedIconIsDecoded) {
    server.ServeDescriptor(1, 1);
    // Has to be set before StartRun(), which closes the gate before it loads the scene.
    holdPictures = true;
    StartRun();
    // The download is over and its picture waits at the gate. Settle() cannot be used until the
    // gate opens, because a pending picture keeps Idle() false.
    ASSERT_TRUE(FramesUntil(*engine, [this] { return engine->pictures().pendingCount() == 1 && engine->web().activeCount() == 0; }));
    for (int i = 0; i < 30; ++i) engine->Frame(1.0 / 60);
    EXPECT_EQ(server.Count(Icon(0)), 1);
    EXPECT_FALSE(files().imageFileExists(0));
    EXPECT_TRUE(handler->id.empty());

    engine->pictures().OpenGate();
    Settle();
    EXPECT_TRUE(files().HasIconFor(0, 1));
    ASSERT_TRUE(handler->PromoImage->enabled);
    EXPECT_EQ(handler->PromoImage->sprite->rgba()[0], 10);
}

// Quitting while an icon is being decoded, at its download or from the cache, leaves nothing
// half done: the next start fetches what is missing and shows it.
TEST_F(PromoTest, ARunEndedWhileAnIconIsDecodedLeavesNothingBehind) {
    server.ServeDescriptor(1, 1);
    // The first pass starts with no icon, so the picture held is the downloaded one. It ends with
    // the icon stored, so the second pass holds the cached one.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "at its download" : "from the cache");
        holdPictures = true;
        StartRun();
        ASSERT_TRUE(FramesUntil(*engine, [this] { return engine->pictures().pendingCount() == 1; }));
        EXPECT_EQ(files().imageFileExists(0), run == 1);
        // StartRun() reads this flag for each new engine. Left true, the restart would hold its
        // picture too and Settle() would never see it idle.
        holdPictures = false;
        StartRun();  // the game quit with the picture on its way
        Settle();
        EXPECT_TRUE(files().HasIconFor(0, 1));
        EXPECT_TRUE(handler->PromoImage->enabled);
    }
    // The requests are not cleared between the passes. The first makes two, the one cut short and
    // the one after the restart; the second makes none.
    EXPECT_EQ(server.Count(Icon(0)), 2) << "fetched again only after the quit at its download";
}

// A cached icon the decoder refuses (written there by hand, or by an older game) is moved aside
// at the start that meets it, and fetched again at the next: it is not decoded at every start.
TEST_F(PromoTest, ACachedIconThatIsRefusedIsMovedAsideOnceAndFetchedAgain) {
    Cache(1, 1);
    const std::string bomb = CorpusPicture("bomb-jpeg-scans.jpg");
    // Overwrites the picture file alone and leaves the rest of the cache as the earlier run wrote
    // it, so the start still takes the icon for present and decodes it.
    std::ofstream(files().imagePath(0), std::ios::binary | std::ios::trunc) << bomb;
    StartRun();
    Settle();
    EXPECT_TRUE(Logged("Sprite: " + files().imagePath(0).string() + " is a JPEG of more than 100 scans"));
    EXPECT_TRUE(Logged("Promo: " + files().imagePath(0).string() + " is not a picture the game takes; moved aside to"));
    EXPECT_FALSE(handler->PromoImage->enabled);
    EXPECT_FALSE(files().imageFileExists(0));
    // A lambda, so that the folder is read afresh after each start and the two counts can be
    // compared.
    auto asideFiles = [this] {
        std::vector<std::filesystem::path> aside;
        for (const auto& entry : std::filesystem::directory_iterator(data.path() / "promo")) {
            if (entry.path().filename().string().starts_with("icon-0.corrupt-")) aside.push_back(entry.path());
        }
        return aside;
    };
    ASSERT_EQ(asideFiles().size(), 1u);
    std::ifstream in(asideFiles()[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), bomb) << "kept byte for byte";

    server.ClearRequests();
    StartRun();
    Settle();
    // The icon moved aside is now a gap like any missing one, so it is fetched before the
    // descriptor.
    EXPECT_EQ(server.requests(), (std::vector<std::string>{Icon(0), kDescriptor}));
    EXPECT_FALSE(Logged("Sprite:"));
    EXPECT_TRUE(handler->PromoImage->enabled);
    // Still the one file from the start before: the icon fetched again was accepted and nothing
    // more was moved.
    EXPECT_EQ(asideFiles().size(), 1u);
}

// --- The window --------------------------------------------------------------------------

TEST_F(PromoTest, TheGameNeverShowsItsOwnIconButStillOpensItsPage) {
    // The id is the applicationId that StartRun() puts in the settings. The icon itself is served
    // and valid, so the image stays off because of the id alone.
    server.Serve(kDescriptor, R"({"Version": 1, "AppsList-Linux": [{"AppTitle": "Us", "IconUrl": ")" + server.Url(Icon(0)) +
                                  R"(", "Id": "com.pizzacab.taxi"}]})");
    StartRun();
    Settle();
    EXPECT_EQ(handler->id, kOwnId);
    EXPECT_FALSE(handler->PromoImage->enabled);
    EXPECT_EQ(Opened(), std::vector<std::string>{"https://store.example/store/apps/details?id=com.pizzacab.taxi"});
}

TEST_F(PromoTest, ANewerDescriptorChoosesAgainAndAClickOpensOnlyThePageOnShow) {
    Cache(1, 2);
    // The only app has index 0 but its address is that of icon 3. The shade of 40 checked below
    // thus proves that the picture came from the new descriptor's address; the cached icon 0 has
    // shade 10.
    server.Serve(kDescriptor, R"({"Version": 2, "AppsList-Linux": [{"AppTitle": "New", "IconUrl": ")" + server.Url(Icon(3)) +
                                  R"(", "Id": "com.example.new"}]})");
    StartRun();
    // The first choice comes from the cached version 1. Settling then lets version 2 arrive and
    // replace it.
    ASSERT_TRUE(FramesUntil(*engine, [this] { return !handler->id.empty(); }));
    Settle();
    EXPECT_EQ(handler->id, "com.example.new");
    EXPECT_EQ(handler->PromoImage->sprite->rgba()[0], 40);
    EXPECT_EQ(Opened(), std::vector<std::string>{"https://store.example/store/apps/details?id=com.example.new"});
    handler->OkBtn->Click();
    EXPECT_EQ(engine->urlOpener().opened().back(), "https://store.example/store/apps/details?id=com.example.new");
}

// Each app is as likely to be shown, the last of the list too: over runs of many seeds every
// index comes up, and none outside the list. (The icons are not served, so nothing is decoded:
// the choice does not wait on a picture.)
TEST_F(PromoTest, EveryAppOfTheListIsChosenInSomeRunTheLastOneToo) {
    constexpr int kApps = 3;
    server.ServeDescriptor(1, kApps);
    for (int i = 0; i < kApps; ++i) server.Serve(Icon(i), "", 404);
    std::vector<int> chosen(kApps, 0);
    constexpr int kRuns = 60;
    // Counts with the fixture's own member, because StartRun() hands that to the engine as its
    // random seed. A local variable would leave every run with the same seed.
    for (seed = 1; seed <= kRuns; ++seed) {
        StartRun();
        Settle();
        ASSERT_GE(handler->randomNumberofApps, 0);
        ASSERT_LT(handler->randomNumberofApps, kApps);
        EXPECT_EQ(handler->id, "com.example.app" + std::to_string(handler->randomNumberofApps));
        ++chosen[static_cast<std::size_t>(handler->randomNumberofApps)];
    }
    // Seeds 1 to 60 choose each app about 20 times (18, 20 and 22 today). The bound is loose
    // enough for any fair generator: 60 fair draws leave some app with 6 or fewer about once in
    // 12,000 sets of seeds.
    for (int i = 0; i < kApps; ++i) {
        // In whole numbers 60 / 3 / 3 is 6, so each app must be chosen at least 7 times.
        EXPECT_GT(chosen[static_cast<std::size_t>(i)], kRuns / kApps / 3) << "app " << i << " is hardly ever chosen";
    }
}

TEST_F(PromoTest, AnIdCannotChangeTheStoreAddress) {
    server.Serve(kDescriptor, R"({"Version": 1, "AppsList-Linux": [{"AppTitle": "x", "IconUrl": ")" + server.Url(Icon(0)) +
                                  R"(", "Id": "a&b=c#d e/../f"}]})");
    StartRun();
    Settle();
    // Each reserved character is percent-encoded: & as %26, = as %3D, # as %23, a space as %20 and
    // / as %2F, while dots stay. Left raw, the & would begin another parameter and the # would cut
    // the address short.
    EXPECT_EQ(Opened(), std::vector<std::string>{"https://store.example/store/apps/details?id=a%26b%3Dc%23d%20e%2F..%2Ff"});
}

TEST_F(PromoTest, AnEmptyListShowsNoApp) {
    // An empty list is a valid descriptor, unlike a missing one: there is simply nothing to
    // choose, so a click on Play opens no page.
    server.Serve(kDescriptor, R"({"Version": 1, "AppsList-Linux": []})");
    StartRun();
    Settle();
    EXPECT_TRUE(handler->id.empty());
    EXPECT_FALSE(handler->PromoImage->enabled);
    EXPECT_TRUE(Opened().empty());
}

TEST_F(PromoTest, WithoutADescriptorEveryStartTriesAgainAndWithoutAnAddressNothingHappens) {
    StartRun();  // the server has no descriptor yet
    Settle();
    EXPECT_TRUE(Logged("SelfCrossPromo: WWW error: HTTP 404"));
    StartRun();
    Settle();
    // One request for each start: the failed one left nothing in the cache that could stand in for
    // the second.
    EXPECT_EQ(server.Count(kDescriptor), 2);

    server.ClearRequests();
    engine->scenes().Register("quiet", [this](Scene& s) {
        Build(s);
        // Build() has just set the address. It is cleared while the scene is still being built,
        // before its first frame runs.
        handler->configFileUrl.clear();
    });
    engine->LoadScene("quiet");
    engine->Frame(1.0 / 60);
    Settle();
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(handler->id.empty());
}

}  // namespace

namespace {

// The sample a developer serves with tools/promo/serve stays a descriptor the game takes.
TEST(PromoSampleTest, TheSampleDescriptorAndItsIconsAreAccepted) {
    EngineOptions options = QuietOptions();
    Engine engine(std::move(options));
    std::filesystem::path folder = std::filesystem::path(PIZZACAB_ASSETS_DIR) / "promo";
    std::ifstream in(folder / "descriptor.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The suffix picks the list by its key, here AppsList-Linux.
    auto desc = CrossPromoDescriptor::Parse(text, "-Linux", "descriptor.json", engine.log());
    ASSERT_TRUE(desc);
    ASSERT_EQ(desc->AppsCount, 4);
    for (const AppItem& app : desc->Items) {
        // Keeps the part from "icons/" on, without the slash before it, so that the address leads
        // to the file in the sample's own folder and no server is needed.
        std::string file = app.IconUrl.substr(app.IconUrl.find("/icons/") + 1);
        auto sprite = Sprite::Load(folder / file, engine.log());
        ASSERT_NE(sprite, nullptr) << file;
        EXPECT_LE(sprite->width(), Sprite::kMaxSide);
    }
}

}  // namespace
