// The cards that stop a level's time, in every order they can come: the first-time hint (our
// own stop), the pause and the pause-screen ad (the rules' time scale) and the level's end. The
// game never runs behind a card and never stays frozen once they have all gone.
#include <string>
#include <vector>

#include "CityPlayFixture.h"
#include "game/ModeHint.h"
#include "game/PrefKeys.h"
#include "platform/ui/UiRect.h"

namespace {

// A career level on a first start (its hint shows), one physics step a frame.
class CardsOverTimeTest : public CityPlayTest {
protected:
    explicit CardsOverTimeTest(const char* reachability = "offline") : CityPlayTest(reachability) {
        MarkHintsSeen(false);
    }

public:
    enum class Step {
        Key,          // any key: what dismisses the hint
        FocusLost,    // what the window does when it loses focus: the Pause role, unless an ad shows
        PauseButton,  // the player taps the pause button
        Resume,       // the pause card's Resume
        HintAgain,    // a hint opens over whatever stands
        LevelFails,   // what the countdown calls when it runs out
        Wait,         // nothing: the game goes on for the second that is measured
        AdTapped,     // a tap on the ad's close or skip button, once it shows
    };
    struct Then {
        Step step;
        double scale;       // the time scale the game then runs at
        const char* shown;  // the cards up: "hint", "pause", "failed", "ad", or "play"
        bool clockRuns;     // whether the countdown moves in the second after
    };
    struct Order {
        const char* name;
        std::vector<Then> steps;
    };

protected:
    void Do(Step step) {
        switch (step) {
            // Presses and calls act between frames, as a button's tap or a script does; a key,
            // a tap and a focus loss come with the frame that follows them.
            case Step::Key:
                engine.input().TapKey("X");
                Steps(1);
                return;
            case Step::FocusLost:  // the window's event, then its frame
                if (!engine.ads().showing()) engine.ui().PressFirstOf({ButtonRole::Pause});
                Steps(1);
                return;
            case Step::PauseButton:
                Click("gpButtons/btn.Pause");
                return;
            case Step::Resume:
                Click("pauseScreen/btn.Resume");
                return;
            case Step::HintAgain:
                Node("modeHint").GetComponent<ModeHint>()->Show(GameMode::CareerMode);
                return;
            case Step::LevelFails:
                game().LevelFailed();
                return;
            case Step::Wait:
                return;
            case Step::AdTapped: {
                SceneNode* button = nullptr;
                for (int i = 0; i < 300 && !button; ++i) {
                    Steps(1);
                    for (const char* name : {"btn.CloseAd", "btn.SkipAd"}) {
                        SceneNode* b = engine.Find(std::string("AdScreen/") + name);
                        if (!button && b && b->activeInHierarchy()) button = b;
                    }
                }
                ASSERT_NE(button, nullptr) << "the ad shows no button to close it";
                engine.input().PointerTap(UiRect::RectOf(*button).center());
                Steps(1);
                return;
            }
        }
    }
    std::string Shown() {
        std::string shown;
        auto add = [&](bool up, const char* name) {
            if (up) shown += (shown.empty() ? "" : " ") + std::string(name);
        };
        add(Active("hintScreen"), "hint");
        add(Active("pauseScreen"), "pause");
        add(Active("levelfailScreen"), "failed");
        add(engine.ads().showing().has_value(), "ad");
        return shown.empty() ? "play" : shown;
    }
    void Run(const Order& order) {
        SCOPED_TRACE(order.name);
        MarkHintsSeen(false);
        Play(3);
        ASSERT_EQ(Shown(), "hint");
        ASSERT_EQ(engine.time().effectiveTimeScale(), 0);
        for (std::size_t i = 0; i < order.steps.size(); ++i) {
            const Then& then = order.steps[i];
            SCOPED_TRACE("step " + std::to_string(i + 1));
            Do(then.step);
            EXPECT_EQ(engine.time().effectiveTimeScale(), then.scale);
            EXPECT_EQ(Shown(), then.shown);
            // A second of frames: game time follows the scale, and the countdown moves a whole
            // second or not at all (the pause's crawl is a hundred-thousandth of it).
            double gameTime = engine.time().time();
            float countdown = timer().timeVal;
            StepSeconds(1);
            EXPECT_NEAR(engine.time().time() - gameTime, then.scale * 1.0, 1e-9);
            EXPECT_NEAR(countdown - timer().timeVal, then.clockRuns ? 1.0 : 0.0, 1e-3) << "countdown " << countdown;
        }
    }
};

constexpr double kPaused = Time::kPaused;
using S = CardsOverTimeTest::Step;

TEST_F(CardsOverTimeTest, InEveryOrderOfHintPauseResumeFocusLossAndLevelEndTimeRunsOnlyWithNoCardUp) {
    const Order orders[] = {
        {"the hint alone", {{S::Key, 1, "play", true}, {S::Key, 1, "play", true}}},
        // The measured fault: the hint put back its saved 1 under the pause card.
        {"a focus loss under the hint, then a key",
         {{S::FocusLost, 0, "hint pause", false},
          {S::Key, kPaused, "pause", false},
          {S::Wait, kPaused, "pause", false},
          {S::Resume, 1, "play", true}}},
        {"two focus losses under the hint",
         {{S::FocusLost, 0, "hint pause", false},
          {S::FocusLost, 0, "hint pause", false},
          {S::Key, kPaused, "pause", false},
          {S::Resume, 1, "play", true}}},
        {"Resume under the hint",
         {{S::FocusLost, 0, "hint pause", false}, {S::Resume, 0, "hint", false}, {S::Key, 1, "play", true}}},
        {"a hint over the pause",
         {{S::Key, 1, "play", true},
          {S::PauseButton, kPaused, "pause", false},
          {S::HintAgain, 0, "hint pause", false},
          {S::Resume, 0, "hint", false},
          {S::Key, 1, "play", true}}},
        {"a hint over the pause, read first",
         {{S::Key, 1, "play", true},
          {S::FocusLost, kPaused, "pause", false},
          {S::HintAgain, 0, "hint pause", false},
          {S::Key, kPaused, "pause", false},
          {S::Resume, 1, "play", true},
          {S::FocusLost, kPaused, "pause", false}}},
        // The failed level's sequence waits two seconds of game time: none pass under the hint.
        {"the level fails under the hint",
         {{S::LevelFails, 0, "hint", false},
          {S::Wait, 0, "hint", false},
          {S::Key, 1, "play", false},  // the countdown stopped with the level; game time runs
          {S::Wait, 1, "play", false},
          {S::Wait, 0, "failed", false},
          {S::FocusLost, 0, "failed", false},  // no pause button on a failed level
          {S::Key, 0, "failed", false}}},
        {"a hint over a failed level",
         {{S::Key, 1, "play", true},
          {S::LevelFails, 1, "play", false},
          {S::Wait, 1, "play", false},
          {S::Wait, 0, "failed", false},
          {S::HintAgain, 0, "hint failed", false},
          {S::Key, 0, "failed", false}}},
        {"a focus loss under the hint, then the level fails under both",
         {{S::FocusLost, 0, "hint pause", false},
          {S::LevelFails, 0, "hint pause", false},
          {S::Key, kPaused, "pause", false},
          {S::Resume, 1, "play", false},
          {S::Wait, 1, "play", false},
          {S::Wait, 0, "failed", false}}},
    };
    for (const Order& order : orders) Run(order);
}

// The pause-screen ad: online, from the splash, so that the sandbox networks have an ad ready.
class AdOverCardsTest : public CardsOverTimeTest {
protected:
    AdOverCardsTest() : CardsOverTimeTest("online") {}
    void SetUp() override {
        engine.LoadScene("Splash");
        for (int i = 0; i < 600 && engine.activeScene()->name() != "_MainMenu"; ++i) Steps(1);
        ASSERT_EQ(engine.activeScene()->name(), "_MainMenu");
        Steps(60);  // the networks' loads
    }
};

TEST_F(AdOverCardsTest, APauseScreenAdOverTheHintTakesItsOwnKeysAndTapsAndLeavesThePauseStopped) {
    const Order orders[] = {
        // The ad request is answered in the focus loss's frame, and its ad covers everything.
        {"a focus loss under the hint brings the pause-screen ad",
         {{S::FocusLost, 0, "hint pause ad", false},
          {S::Key, 0, "hint pause ad", false},        // the ad takes every key
          {S::FocusLost, 0, "hint pause ad", false},  // the window does not pause over an ad
          {S::AdTapped, 0, "hint pause", false},      // the tap that closed the ad was the ad's
          {S::Key, 0, "pause", false},                // the ad request's 0 stands under the pause card
          {S::Resume, 1, "play", true}}},
        {"Resume after the ad, under the hint",
         {{S::FocusLost, 0, "hint pause ad", false},
          {S::AdTapped, 0, "hint pause", false},
          {S::Resume, 0, "hint", false},
          {S::Key, 1, "play", true}}},
        {"the ad after the hint was read",
         {{S::Key, 1, "play", true},
          {S::FocusLost, 0, "pause ad", false},
          {S::AdTapped, 0, "pause", false},
          {S::Resume, 1, "play", true}}},
    };
    for (const Order& order : orders) {
        Run(order);
        if (engine.ads().showing()) engine.ads().End(AdNetworks::Ending::Close);
    }
}

// The measured fault as a player met it: paused under the hint, the level failed while PAUSED
// showed and took 200 XP.
TEST_F(CardsOverTimeTest, APauseThatOutlivesTheHintHoldsTheCountdownUntilResumeAndThenItRunsOut) {
    engine.prefs().SetInt(PrefKeys::TotalXP, 500);
    Play(3);
    ASSERT_EQ(Shown(), "hint");
    Do(Step::FocusLost);
    Do(Step::Key);
    ASSERT_EQ(Shown(), "pause");
    float countdown = timer().timeVal;
    ASSERT_GT(countdown, 30);
    StepSeconds(2 * countdown);
    EXPECT_EQ(Shown(), "pause");
    EXPECT_NEAR(timer().timeVal, countdown, 1e-3);
    EXPECT_EQ(Pref(PrefKeys::TotalXP), 500);
    Do(Step::Resume);
    Begin();
    At(countdown - 2 * kFrame);
    EXPECT_EQ(Shown(), "play");
    EXPECT_EQ(Pref(PrefKeys::TotalXP), 500);
    At(countdown + 2 * kFrame);
    EXPECT_EQ(Pref(PrefKeys::TotalXP), 300);  // the countdown ran out once the cards were gone
}

// The level-failed card comes two seconds of play after the failure, however long a hint stood
// over it.
TEST_F(CardsOverTimeTest, ALevelThatFailsUnderTheHintShowsItsCardTwoSecondsOfPlayAfterTheHint) {
    Play(3);
    game().LevelFailed();
    StepSeconds(10);
    EXPECT_EQ(Shown(), "hint");
    engine.input().TapKey("X");
    Steps(1);  // the dismissing frame, which the stop still held
    Begin();
    At(2 - kFrame);
    EXPECT_EQ(Shown(), "play");
    EXPECT_EQ(engine.time().effectiveTimeScale(), 1);
    At(2);  // the frame that reaches the two seconds, after which time stands at the rules' 0
    EXPECT_EQ(Shown(), "failed");
    EXPECT_EQ(engine.time().effectiveTimeScale(), 0);
}

// Leaving the level from under the hint (its pause card's Home) takes the hint's stop with it.
TEST_F(CardsOverTimeTest, TheHintsStopGoesWithItsLevel) {
    Play(3);
    Do(Step::FocusLost);
    Click("pauseScreen/btn.Home");
    for (int i = 0; i < 300 && engine.activeScene()->name() != "_MainMenu"; ++i) Steps(1);
    ASSERT_EQ(engine.activeScene()->name(), "_MainMenu");
    EXPECT_FALSE(engine.time().stops().any());
    EXPECT_EQ(engine.time().effectiveTimeScale(), 1);
}

// What a player sees: the hint takes every key and tap, so it stands on top, and whole over the
// cards a pause or a level end puts under it, none of which shows round its edges.
TEST_F(CardsOverTimeTest, TheHintCardCoversEveryCardThatCanStandUnderIt) {
    Play(3);
    CanvasRect hint = UiRect::RectOf(Node("hintPanel"));
    for (const char* card : {"pausePanel", "completePanel", "failPanel", "ratePanel"}) {
        SCOPED_TRACE(card);
        CanvasRect under = UiRect::RectOf(Node(card));
        EXPECT_LE(hint.min.x, under.min.x);
        EXPECT_LE(hint.min.y, under.min.y);
        EXPECT_GE(hint.min.x + hint.size.x, under.min.x + under.size.x);
        EXPECT_GE(hint.min.y + hint.size.y, under.min.y + under.size.y);
    }
    // Drawn after them, so on top.
    Do(Step::FocusLost);
    const std::vector<const UiWidget*>& drawn = engine.ui().Widgets();
    auto at = [&](const char* name) {
        SceneNode& node = Node(name);
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            if (drawn[i]->node == &node) return static_cast<int>(i);
        }
        return -1;
    };
    EXPECT_GT(at("hintPanel"), at("pausePanel"));
    EXPECT_GE(at("pausePanel"), 0);
}

}  // namespace
