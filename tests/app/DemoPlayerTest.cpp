#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/DemoPlayer.h"
#include "platform/Engine.h"
#include "platform/Log.h"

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

}  // namespace
