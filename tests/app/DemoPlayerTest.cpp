#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "app/DemoPlayer.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace {

// The demo prints each event the game logs, once, however long it has played. The log keeps
// only its latest lines, so after hours of play their count stands still while new ones come:
// a demo that went by that count fell silent for the rest of the run.
TEST(DemoPlayerTest, PrintsEachLoggedEventOnceEvenWhenTheLogHasLongBeenFull) {
    struct Case {
        const char* what;
        std::size_t before;  // lines the game wrote before the events
    };
    const Case cases[] = {
        {"a fresh log", 3},
        {"a log just full", Log::kKeptLines},
        {"a log full for long", 3 * Log::kKeptLines + 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EngineOptions options;
        options.echoLog = false;
        Engine engine(options);
        engine.scenes().Register("empty", [](Scene&) {});
        engine.LoadScene("empty");
        std::ostringstream out;
        DemoPlayer demo(engine, out);
        for (std::size_t i = 0; i < c.before; ++i) engine.log().Info("Ads: nothing to show");
        demo.AfterFrame();
        engine.log().Info("Passenger picked up");
        engine.log().Info("Traffic: trafficCar.3 drove into the taxi");
        demo.AfterFrame();
        demo.AfterFrame();
        EXPECT_EQ(out.str(), "     0.0 s  Passenger picked up\n     0.0 s  Traffic: trafficCar.3 drove into the taxi\n");
    }
}

// Half a minute of a demo shows what it is doing in every mode, from a first start: where the
// car sets off to, or the call a mission opens with. Free roam's first customer may wait a
// minute's drive away, and a demo that printed only pick-ups and coins said nothing for as long.
TEST(DemoPlayerTest, EveryModeSaysWhatIsHappeningWithinItsFirstThirtySeconds) {
    struct Case {
        int mode;
        const char* first;  // the first event line, after its time
    };
    const Case cases[] = {
        {1, "driving to the customer, "},
        {2, "driving to the end of the course, "},
        {3, "driving to the customer, "},
        {4, "a pizza-order call comes in"},
    };
    const std::regex event(R"(^ +([0-9]+\.[0-9]) s  (.*)$)");
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        TempDir data;
        std::ostringstream out, err;
        ASSERT_EQ(RunProgram({"pizzacab", "--headless", "--demo", "--demo-mode", std::to_string(c.mode), "--demo-seconds", "30",
                              "--seed", "1", "--data-dir", data.path().string()},
                             out, err),
                  0)
            << err.str();
        std::istringstream lines(out.str());
        std::string line;
        std::getline(lines, line);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, event)) << out.str();
        EXPECT_LT(std::stod(m[1]), 30.0);
        EXPECT_TRUE(m[2].str().starts_with(c.first)) << line;
    }
}

}  // namespace
