#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "NetFixture.h"
#include "support/LoopbackServer.h"

namespace {

using httplib::Request;
using httplib::Response;

void Routes(httplib::Server& s, LoopbackServer& server) {
    s.Get("/generate_204", [](const Request&, Response& r) { r.status = 204; });
    s.Get("/ok", [](const Request&, Response& r) { r.set_content("online", "text/plain"); });
    s.Get("/missing", [](const Request&, Response& r) { r.status = 404; });
    // A captive portal's page is no answer to a probe: more than the probe takes.
    s.Get("/portal", [](const Request&, Response& r) { r.set_content(std::string(100 * 1024, 'x'), "text/html"); });
    s.Get(R"(/late/([\d.]+))", [&server](const Request& q, Response& r) {
        server.Stall(std::stod(q.matches[1]));
        r.status = 204;
    });
}

EngineOptions ProbeOptions(const std::string& reachability, const std::string& probeUrl, double probeSeconds = 3) {
    EngineOptions options = QuietOptions();
    options.settings.Set("networkReachability", reachability);
    options.settings.Set("connectivityProbeUrl", probeUrl);
    options.settings.Set("connectivityProbeSeconds", probeSeconds);
    return options;
}

class NetworkTest : public ::testing::Test {
protected:
    LoopbackServer server{Routes};
};

// With no probe address the probe stands for the reachability itself; it still answers like a
// request would, in a later Poll, so that callers never see their answer arrive inside Probe.
TEST(NetworkProbeTest, WithoutAnAddressEachProbeAnswersTheReachabilityInTheNextPoll) {
    struct Case {
        std::string mode;
        std::optional<bool> forced;  // none: whatever this machine's interfaces say
    };
    const Case cases[] = {{"system", std::nullopt}, {"online", true}, {"offline", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Engine engine(ProbeOptions(c.mode, ""));
        Network& network = engine.network();
        const bool reachable = network.IsReachable();
        if (c.forced) {
            EXPECT_EQ(reachable, *c.forced);
        }
        std::vector<bool> first, second, asked;
        network.Probe([&](bool up) {
            first.push_back(up);
            network.Probe([&](bool again) { asked.push_back(again); });
        });
        network.Probe([&](bool up) { second.push_back(up); });
        EXPECT_TRUE(first.empty() && second.empty()) << "answered inside Probe";
        engine.Frame(1.0 / 60);
        EXPECT_EQ(first, std::vector<bool>{reachable});
        EXPECT_EQ(second, std::vector<bool>{reachable});
        EXPECT_TRUE(asked.empty()) << "a probe asked from an answer was answered in the same Poll";
        engine.Frame(1.0 / 60);
        engine.Frame(1.0 / 60);
        EXPECT_EQ(first.size(), 1u);
        EXPECT_EQ(second.size(), 1u);
        EXPECT_EQ(asked, std::vector<bool>{reachable});
    }
}

// A tester who forces the device offline must see the game offline, even though the probe
// address would answer; and no request may leave the device.
TEST_F(NetworkTest, ForcedOfflineAnswersFalseWithoutAskingTheProbeAddress) {
    Engine engine(ProbeOptions("offline", server.Url("/generate_204")));
    Network& network = engine.network();
    std::vector<bool> answers;
    network.Probe([&](bool up) { answers.push_back(up); });
    FramesFor(engine, 0.2);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(server.requests(), 0);
    EXPECT_EQ(engine.web().activeCount(), 0u);

    // The same address does answer once the device is let online.
    network.SetMode(Network::Mode::Online);
    network.Probe([&](bool up) { answers.push_back(up); });
    ASSERT_TRUE(FramesUntil(engine, [&] { return answers.size() == 2; }));
    EXPECT_TRUE(answers[1]);
    EXPECT_EQ(server.requests(), 1);
}

// Only a 2xx that arrives whole within connectivityProbeSeconds means the internet answers.
// Every probe gets exactly one answer, also the one whose server answers after the limit.
TEST_F(NetworkTest, AProbeAddressAnswersTrueOnlyForA2xxWithinTheLimit) {
    struct Case {
        std::string path;
        bool online;
        double watchAfter;  // wall-clock seconds of frames after the answer, in which no other may come
    };
    const double limit = 0.5;
    const std::vector<Case> cases = {
        {"/generate_204", true, 0.1},
        {"/ok", true, 0.1},
        {"/missing", false, 0.1},
        {"/portal", false, 0.1},
        {"/late/20", false, 0.1},   // stalls well past the limit
        {"/late/1.2", false, 1.2},  // answers 204 after the limit, within the frames watched
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const int requestsBefore = server.requests();
        Engine engine(ProbeOptions("online", server.Url(c.path), limit));
        std::vector<bool> answers;
        engine.network().Probe([&](bool up) { answers.push_back(up); });
        ASSERT_TRUE(FramesUntil(engine, [&] { return !answers.empty(); }));
        FramesFor(engine, c.watchAfter);
        EXPECT_EQ(answers, std::vector<bool>{c.online});
        EXPECT_EQ(server.requests(), requestsBefore + 1);
        EXPECT_EQ(engine.web().activeCount(), 0u);
    }
}

// The engine may end (the player quits) while a probe waits for its server: nothing that
// belonged to the engine may be called back afterwards.
TEST_F(NetworkTest, EndingTheEngineWithProbesUnderWayAnswersNone) {
    int answers = 0;
    {
        Engine engine(ProbeOptions("online", server.Url("/late/2")));
        engine.network().Probe([&](bool) { ++answers; });
        ASSERT_TRUE(FramesUntil(engine, [&] { return server.requests() == 1; }));
        engine.network().SetMode(Network::Mode::Offline);
        engine.network().Probe([&](bool) { ++answers; });  // its answer is due in the next Poll
    }
    EXPECT_EQ(answers, 0);
}

// The network may go before the web service it probes over: its requests go with it.
TEST_F(NetworkTest, ANetworkThatEndsFirstCancelsItsProbes) {
    Engine engine(QuietOptions());
    Settings settings = Settings::WithPlatformDefaults();
    settings.Set("networkReachability", std::string("online"));
    settings.Set("connectivityProbeUrl", server.Url("/late/0.5"));
    auto network = std::make_unique<Network>(engine.log(), engine.web(), settings);
    int answers = 0;
    network->Probe([&](bool) { ++answers; });
    ASSERT_TRUE(FramesUntil(engine, [&] { return server.requests() == 1; }));
    network.reset();
    ASSERT_EQ(engine.web().activeCount(), 0u) << "the probe's request outlived its network";
    FramesFor(engine, 1);  // past the server's answer
    EXPECT_EQ(answers, 0);
}

}  // namespace
