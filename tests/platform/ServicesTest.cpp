#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/ProcessWide.h"
#include "platform/Random.h"
#include "platform/UrlOpener.h"
#include "EngineFixture.h"

namespace {

TEST(RandomTest, WholeNumberRangesAreHalfOpenAndSeedsReplay) {
    Random a(99), b(99);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = a.Range(45, 120);
        // Drawing from b once per turn keeps both generators in step.
        ASSERT_EQ(v, b.Range(45, 120));
        ASSERT_GE(v, 45);
        ASSERT_LT(v, 120);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 75u);  // every value of the range comes up
    // An empty or reversed range yields its first bound.
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(5, 2), 5);
    float f = a.Range(1.0f, 2.0f);
    EXPECT_GE(f, 1.0f);
    EXPECT_LE(f, 2.0f);
}

TEST(RandomTest, AStreamReplaysWithTheSeedAndItsNameAndLeavesTheGamesDrawsAlone) {
    auto draws = [](Random r) {
        std::vector<int> out;
        for (int i = 0; i < 8; ++i) out.push_back(r.Range(0, 1000000));
        return out;
    };
    Random game(7);
    EXPECT_EQ(draws(game.Stream("promo")), draws(Random(7).Stream("promo")));
    EXPECT_NE(draws(game.Stream("promo")), draws(game.Stream("ads")));
    EXPECT_NE(draws(game.Stream("promo")), draws(Random(8).Stream("promo")));
    EXPECT_NE(draws(game.Stream("promo")), draws(game));
    // Made from the seed, not the state: a stream made after draws is the one made before.
    game.Range(0, 10);
    EXPECT_EQ(draws(game.Stream("promo")), draws(Random(7).Stream("promo")));

    // Through the engine: draws from a stream, however many and whenever, shift none of the game's.
    EngineOptions options;
    options.echoLog = false;
    options.seed = 7;
    Engine engine(options);
    int first = engine.random().Range(0, 1000000);
    for (int i = 0; i < 5; ++i) engine.random("promo").Range(0, 3);
    EXPECT_EQ(engine.random("promo").seed(), Random(7).Stream("promo").seed());
    Random alone(7);
    EXPECT_EQ(first, alone.Range(0, 1000000));
    EXPECT_EQ(engine.random().Range(0, 1000000), alone.Range(0, 1000000));
}

TEST(UrlOpenerTest, OpensOnlyWebAndStoreAddresses) {
    Log log;
    log.SetEcho(false);
    RecordingUrlOpener opener(log);
    for (const char* ok : {"https://example.org/policy", "http://example.org", "market://details?id=com.x", "HTTPS://A.B"}) {
        EXPECT_TRUE(opener.Open(ok)) << ok;
    }
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "--help", "", "https://a.b/ c",
                                "smb://host/share", "https://a.b/\nrm"}) {
        EXPECT_FALSE(opener.Open(refused)) << refused;
    }
    EXPECT_EQ(opener.opened().size(), 4u);
    EXPECT_TRUE(log.Contains("refused to open \"file:///etc/passwd\""));
}

TEST(InputTest, EdgesLastOneFrameAndTapsReleaseAtTheEndOfTheirFrame) {
    EngineOptions o;
    o.echoLog = false;
    Engine engine(std::move(o));
    Input& input = engine.input();
    input.TapKey("Space");
    // The press shows at once, before a frame has run; Frame then releases the tapped key.
    EXPECT_TRUE(input.GetKeyDown("space"));
    EXPECT_TRUE(input.GetKey("SPACE"));
    EXPECT_TRUE(input.anyKeyDown());
    engine.Frame(0.01);
    EXPECT_FALSE(input.GetKey("Space"));
    EXPECT_TRUE(input.GetKeyUp("Space"));
    EXPECT_FALSE(input.anyKeyDown());
    // Unlike a tap, this key stays down across the frame; only its press edge ends.
    input.SetKey("Up", true);
    engine.Frame(0.01);
    EXPECT_TRUE(input.GetKey("Up"));
    EXPECT_FALSE(input.GetKeyDown("Up"));
    input.PointerTap({10, 10});
    EXPECT_TRUE(input.anyKeyDown());
}

// The UI hears each press in the order it came (PlayerInput reads them): two taps of a key
// before one frame are two presses, as a key pressed twice between two frames is; a held key
// and the focus coming back when it never went are none.
TEST(InputTest, EachPressAndFocusChangeIsAnEventInItsOrder) {
    EngineOptions o;
    o.echoLog = false;
    Engine engine(std::move(o));
    Input& input = engine.input();
    auto events = [&] {
        std::string seen;
        for (const Input::Event& e : input.events()) {
            seen += e.kind == Input::Event::Kind::Press ? e.key : e.kind == Input::Event::Kind::FocusLost ? "lost" : "gained";
            seen += " ";
        }
        return seen;
    };
    input.TapKey("Right");
    input.TapKey("Right");
    input.SetKey("Up", true);
    input.SetKey("Up", true);
    input.SetFocus(true);
    input.SetFocus(false);
    input.SetKey("PadA", true);
    input.SetKey("PadA", false);
    input.SetKey("PadA", true);
    EXPECT_EQ(events(), "Right Right Up lost PadA PadA ");
    engine.Frame(0.01);
    EXPECT_EQ(events(), "");
    EXPECT_FALSE(input.focused());
    input.SetFocus(true);
    EXPECT_EQ(events(), "gained ");
}

int gRuns = 0;
void ResetRuns() { gRuns = 0; }
ProcessWide::Registration resetRuns(&ResetRuns);

TEST(ProcessWideTest, EachEngineStartsFromTheInitialValues) {
    EngineOptions o;
    o.echoLog = false;
    {
        // Destroyed at the closing brace, which makes room for the second engine while gRuns has
        // been changed to 5.
        Engine first(std::move(o));
        gRuns = 5;
    }
    EngineOptions o2;
    o2.echoLog = false;
    Engine second(std::move(o2));
    EXPECT_EQ(gRuns, 0);
    EXPECT_THROW(Engine{}, std::logic_error);  // one engine at a time
}

}  // namespace
