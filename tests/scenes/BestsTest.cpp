// Personal bests and the ghost, through the real game-play scene: a licence test driven by the
// autopilot sets its best time and keeps its ghost; the next run sees that ghost where the best
// run was at each moment of the clock, and the card says whether it beat it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GamePlayFixture.h"
#include "game/GhostCar.h"
#include "game/GhostTrack.h"
#include "game/LevelRun.h"
#include "game/PersonalBests.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/GameHooks.h"

namespace {

constexpr const char* kGhostFile = "best-test-1.ghost";
constexpr int kMostFrames = 90 * 60;

// Where the player's taxi was at a moment of the run's clock.
struct Seen {
    double seconds;
    Vec3 at;
};

class BestsTest : public GamePlayTest {
protected:
    // Test 1 from its load to the level-complete card. With `dawdle` the autopilot lets go of the
    // wheel once the run has begun and takes it again `dawdle` seconds later. Lists where the
    // taxi was at each frame and, while a ghost shows, checks it against `best`.
    // With `idle`, the taxi first stands that many seconds at the start.
    std::vector<Seen> DriveTest1(double dawdle = 0, const std::vector<Seen>* best = nullptr, double idle = 0) {
        engine.prefs().SetInt(PrefKeys::SelectedDrivingTest, 1);
        GameConstants::currentMode = 2;
        engine.LoadScene("_GamePlay");
        Frames(1);
        Seconds(idle);
        SetAutopilot(engine, true);  // it drives under the objective card, as a script's does
        std::vector<Seen> seen;
        bool letGo = false;
        double heldAt = 0;
        for (int frame = 0; frame < kMostFrames && !Active("levelcompleteScreen"); ++frame) {
            Frames(1);
            if (!run().started()) continue;
            if (dawdle > 0 && !letGo) {
                SetAutopilot(engine, false);
                letGo = true;
                heldAt = run().seconds();
            }
            if (letGo && run().seconds() >= heldAt + dawdle && dawdle > 0) {
                SetAutopilot(engine, true);
                dawdle = 0;
            }
            if (!run().finished()) seen.push_back({run().seconds(), taxi().position()});
            if (best && ghost().activeInHierarchy()) CheckGhostAgainst(*best);
        }
        EXPECT_TRUE(Active("levelcompleteScreen")) << "the autopilot did not finish the test";
        return seen;
    }

    // The ghost stands where the best run's taxi stood at the same moment of the clock (between
    // two of its frames, on the line between them; the ghost's poses are 0.1 s apart).
    void CheckGhostAgainst(const std::vector<Seen>& best) {
        double now = run().seconds();
        if (best.empty() || now > best.back().seconds) return;
        std::size_t i = 0;
        while (i + 1 < best.size() && best[i + 1].seconds <= now) ++i;
        Vec3 expected = best[i].at;
        if (i + 1 < best.size() && best[i + 1].seconds > best[i].seconds) {
            float f = static_cast<float>((now - best[i].seconds) / (best[i + 1].seconds - best[i].seconds));
            expected = best[i].at + (best[i + 1].at - best[i].at) * f;
        }
        Vec3 at = ghost().position();
        float off = Vec3::Distance(Vec3{at.x, 0, at.z}, Vec3{expected.x, 0, expected.z});
        ++ghostChecks;
        if (off > worstGhostOffset) worstGhostOffset = off;
    }

    LevelRun& run() { return *Node("GameController").GetComponent<LevelRun>(); }
    SceneNode& ghost() { return Node("ghost"); }
    SceneNode& taxi() {
        for (SceneNode* car : AutopilotCars(engine)) {
            if (car->activeInHierarchy()) return *car;
        }
        throw std::runtime_error("no taxi out");
    }
    std::string Summary() { return TextOf("levelcompleteScreen/levelSummary"); }
    std::optional<std::string> GhostText() { return engine.ghostFiles().Read(kGhostFile, GhostTrack::kMaxTextBytes).text; }

    int ghostChecks = 0;
    float worstGhostOffset = 0;
};

TEST_F(BestsTest, AFinishedTestSetsItsBestAndTheNextRunRacesItsGhost) {
    std::vector<Seen> first = DriveTest1();
    ASSERT_FALSE(first.empty());
    int best = Pref(PrefKeys::BestTimeDrivingTest(1));
    // The best is the run's clock at the goal, from the first move, to the millisecond.
    EXPECT_NEAR(best, first.back().seconds * 1000, 40);
    EXPECT_GT(best, 3000);
    EXPECT_NE(Summary().find("Time " + PersonalBests::Seconds(best) + " \u00b7 New best!"), std::string::npos) << Summary();
    std::optional<std::string> kept = GhostText();
    ASSERT_TRUE(kept);
    std::string error;
    std::optional<GhostTrack> track = GhostTrack::Parse(*kept, error);
    ASSERT_TRUE(track) << error;
    EXPECT_EQ(track->car, 1);
    EXPECT_NEAR(static_cast<double>(track->poses.size()) * GhostTrack::kPeriodSeconds, best / 1000.0, 0.2);

    // Restart: the ghost drives the first run's course beside the player, who dawdles 4 s; the
    // slower run leaves the best and its ghost as they were, and the card says so.
    Click("levelcompleteScreen/btn.Restart");
    Frames(15);
    ASSERT_EQ(engine.activeScene()->name(), "_GamePlay");
    std::vector<Seen> second = DriveTest1(4, &first);
    EXPECT_TRUE(ghost().activeInHierarchy());
    EXPECT_GT(ghostChecks, 200);
    EXPECT_LT(worstGhostOffset, 0.04f) << "the ghost strayed from the best run's course";
    EXPECT_EQ(Pref(PrefKeys::BestTimeDrivingTest(1)), best);
    EXPECT_EQ(GhostText(), kept);
    EXPECT_NE(Summary().find("\u00b7 Best " + PersonalBests::Seconds(best)), std::string::npos) << Summary();
    EXPECT_EQ(Summary().find("New best!"), std::string::npos) << Summary();
}

// The clock starts with the taxi's first move: a player who reads the card first loses nothing.
TEST_F(BestsTest, TheClockStartsAtTheFirstMove) {
    DriveTest1();
    int best = Pref(PrefKeys::BestTimeDrivingTest(1));
    Click("levelcompleteScreen/btn.Restart");
    Frames(15);
    DriveTest1(0, nullptr, 3);
    ASSERT_TRUE(run().finished());
    EXPECT_NEAR(run().result()->milliseconds, best, 100);
    EXPECT_EQ(Pref(PrefKeys::BestTimeDrivingTest(1)), best);
}

// Nothing but the drawing knows the ghost: it has no body, no collider and no tag, so that the
// taxi (which starts the next run right on it) and the traffic pass through it, and neither the
// rules nor a script's tag: look-ups find it.
TEST_F(BestsTest, TheGhostIsOnlyDrawn) {
    DriveTest1();
    Click("levelcompleteScreen/btn.Restart");
    Frames(15);
    ASSERT_EQ(engine.activeScene()->name(), "_GamePlay");
    SceneNode& g = ghost();
    ASSERT_TRUE(g.activeInHierarchy());
    EXPECT_EQ(g.GetComponent<Collider>(), nullptr);
    EXPECT_EQ(g.GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(g.tag(), "Untagged");
    EXPECT_EQ(g.childCount(), 0u);
    for (const char* tag : {"Player", "Customer", "ReachPoint", "Traffic", "Hurdles"}) {
        for (SceneNode* tagged : engine.FindAllWithTag(tag)) EXPECT_NE(tagged, &g) << tag;
    }
    EXPECT_LT(Vec3::Distance(g.position(), taxi().position()), 0.1f) << "the ghost waits on the start with the taxi";
}

// The same seed played with a ghost and without one: the same log, the same course, the same
// time. Drawing the ghost draws nothing from the random source and moves nothing the rules see.
TEST(BestsSeedTest, AGhostChangesNothingOfTheRun) {
    auto play = [](bool ghostOn, const std::string& ghostText, std::vector<std::string>& log) {
        EngineOptions options = SceneTest::Options();
        options.seed = 5;
        Engine engine(std::move(options));
        RegisterScenes(engine.scenes());
        for (const char* key : {PrefKeys::HintSeenDrivingMode}) engine.prefs().SetInt(key, 1);
        engine.prefs().SetInt(PrefKeys::Ghost, ghostOn ? 1 : 0);
        engine.prefs().SetInt(PrefKeys::SelectedDrivingTest, 1);
        if (!ghostText.empty()) engine.ghostFiles().Write(kGhostFile, ghostText);
        GameConstants::currentMode = 2;
        engine.LoadScene("_GamePlay");
        engine.Frame(1.0 / 60);
        SetAutopilot(engine, true);
        SceneNode* done = engine.Find("Canvas/levelcompleteScreen");
        for (int frame = 0; frame < kMostFrames && !(done && done->activeInHierarchy()); ++frame) engine.Frame(1.0 / 60);
        EXPECT_TRUE(done && done->activeInHierarchy());
        SceneNode* g = engine.Find("ghost");
        EXPECT_EQ(g && g->activeInHierarchy(), ghostOn && !ghostText.empty());
        for (const Log::Line& line : engine.log().lines()) log.push_back(line.text);
        // The random source stands where the rules left it: the next draw is the same.
        log.push_back("next draw " + std::to_string(engine.random().Range(0, 1 << 30)));
        std::string text = *engine.ghostFiles().Read(kGhostFile, GhostTrack::kMaxTextBytes).text;
        return std::pair{engine.prefs().GetInt(PrefKeys::BestTimeDrivingTest(1), 0), text};
    };
    std::vector<std::string> plain, withGhost, switchedOff;
    auto [bestPlain, ghostText] = play(true, "", plain);
    // The ghost of a slower run of the same course, so that this run sets a new best again.
    std::string error;
    GhostTrack slow = *GhostTrack::Parse(ghostText, error);
    slow.poses.insert(slow.poses.begin(), 30, slow.poses.front());
    auto [bestWithGhost, unused1] = play(true, slow.ToText(), withGhost);
    auto [bestOff, unused2] = play(false, slow.ToText(), switchedOff);
    EXPECT_GT(bestPlain, 3000);
    EXPECT_EQ(bestWithGhost, bestPlain);
    EXPECT_EQ(bestOff, bestPlain);
    EXPECT_EQ(withGhost, plain);
    EXPECT_EQ(switchedOff, plain);
}

TEST_F(BestsTest, AMalformedGhostIsIgnoredWithOneLogLine) {
    engine.ghostFiles().Write(kGhostFile, "pizzacab ghost 1\ncar 9\nposes 1\n0 0 0\n");
    engine.prefs().SetInt(PrefKeys::SelectedDrivingTest, 1);
    GameConstants::currentMode = 2;
    engine.LoadScene("_GamePlay");
    Frames(3);
    EXPECT_FALSE(ghost().activeInHierarchy());
    int lines = 0;
    for (const Log::Line& line : engine.log().lines()) lines += line.text.find("Ghost: ") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(engine.log().Contains("best-test-1.ghost: line 2: expected \"car N\" with N from 1 to 5; no ghost this time"));
}

}  // namespace
