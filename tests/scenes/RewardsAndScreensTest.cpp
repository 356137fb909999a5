/*
 * Plays the game-play scene and checks what the player sees over time: reward pop-ups, count-up
 * totals, objective and order screens, the level timer, the mission call and the blackout. Start
 * opens the scene in a given mode, and the tests then call the script's methods or click its
 * buttons and advance game time by Frames, Seconds, or At, which counts from Begin. Many checks
 * come in pairs just before and at the moment of a change, so they pin down its timing as well as
 * its result. Saved totals and the sound lists are shared state, so tests set or clear them before
 * relying on them.
 */
#include <climits>

#include "GamePlayFixture.h"
#include "game/PrefKeys.h"
#include "game/TimerScript.h"
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/ui/Image.h"
#include "sound/SoundManager.h"

namespace {

class RewardsTest : public GamePlayTest {};

// One reward call and its expected effects. The member pointer lets a single loop run AddCoins,
// AddXP and MinusXP alike.
struct PopUpCase {
    const char* name;
    void (GamePlayScript::*call)(int);
    int amount;
    const char* key;
    int storedBefore;
    int storedAfter;
    const char* panel;  // under Canvas
    const char* label;  // the amount label that pops up
    const char* text;   // its text
    const char* total;  // the panel's count-up label
};

TEST_F(RewardsTest, EachRewardStoresItsTotalThenBlinksItsPanelAndPopsUpItsOwnLabel) {
    // Taking 200 from 260 leaves 60, and taking 200 from exactly 200 leaves 0: a total equal to
    // the loss is enough to pay it.
    const PopUpCase cases[] = {
        {"coins", &GamePlayScript::AddCoins, 250, PrefKeys::TotalCoins, 0, 250, "Coins", "coinsGain", "250", "coinsTotal"},
        {"xp gain", &GamePlayScript::AddXP, 40, PrefKeys::TotalXP, 0, 40, "XP", "xpGain", "+40", "xpTotal"},
        {"xp loss", &GamePlayScript::MinusXP, 200, PrefKeys::TotalXP, 260, 60, "XP", "xpLoss", "-200", "xpTotal"},
        {"all the xp", &GamePlayScript::MinusXP, 200, PrefKeys::TotalXP, 200, 0, "XP", "xpLoss", "-200", "xpTotal"},
        // Too little XP: nothing is taken and the label keeps its old text, yet the panel blinks.
        {"too little xp", &GamePlayScript::MinusXP, 50, PrefKeys::TotalXP, 30, 30, "XP", "xpLoss", "", "xpTotal"},
    };
    const std::vector<std::string> labels{"coinsGain", "xpGain", "xpLoss"};
    for (const PopUpCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored before Start, so that the total label counts up to this amount when the scene
        // opens.
        engine.prefs().SetInt(c.key, c.storedBefore);
        Start(1);
        Node("traffic").SetActive(false);  // no traffic to touch the taxi and take XP
        const std::string panel = std::string("Canvas/") + c.panel;
        const std::string label = panel + "/" + c.label;
        // Long enough for the opening count-up to end; a total of 450 needs only 0.03 s.
        Seconds(0.1);
        ASSERT_EQ(TextOf(panel + "/" + c.total), std::to_string(c.storedBefore));

        (game().*c.call)(c.amount);
        Begin();
        // The new total is saved at once, while the panel is still off, so it does not depend on
        // the animation finishing.
        EXPECT_EQ(Pref(c.key), c.storedAfter);
        EXPECT_EQ(TextOf(label), c.text);
        EXPECT_FALSE(Active(panel));
        // The blink keeps the panel off for 0.5 s. Its label then stays on for 1.2 s, until 1.7 s
        // after the call.
        At(0.45);
        EXPECT_FALSE(Active(panel));
        At(0.5);
        EXPECT_TRUE(Active(panel));
        for (const std::string& l : labels) {
            // A label that this panel does not have is skipped; of those it has, only the case's
            // own may be on.
            if (Node("Canvas").Find(std::string(c.panel) + "/" + l)) {
                EXPECT_EQ(Active(panel + "/" + l), l == c.label) << l;
            }
        }
        At(1.65);
        EXPECT_TRUE(Active(label));
        At(1.7);
        EXPECT_FALSE(Active(label));
        EXPECT_TRUE(Active(panel));
        EXPECT_EQ(TextOf(panel + "/" + c.total), std::to_string(c.storedAfter));  // counted up afresh
    }
}

TEST_F(RewardsTest, CoinTotalStopsAtTheTopInsteadOfWrapping) {
    Start(1);
    // Adding 100 here would pass INT_MAX by 90, which is signed overflow in plain int arithmetic;
    // the total has to be capped instead.
    engine.prefs().SetInt(PrefKeys::TotalCoins, INT_MAX - 10);
    game().AddCoins(100);
    EXPECT_EQ(Pref(PrefKeys::TotalCoins), INT_MAX);
}

TEST_F(RewardsTest, ResetCountsThePanelUpAfreshWithoutAnAmount) {
    struct Case {
        void (GamePlayScript::*reset)();
        const char* key;
        const char* panel;
        const char* total;
        const char* gain;
    };
    for (const Case& c : {Case{&GamePlayScript::ResetCoins, PrefKeys::TotalCoins, "Canvas/Coins", "coinsTotal", "coinsGain"},
                          Case{&GamePlayScript::ResetXP, PrefKeys::TotalXP, "Canvas/XP", "xpTotal", "xpGain"}}) {
        SCOPED_TRACE(c.panel);
        Start(1);
        Node("traffic").SetActive(false);  // no traffic to touch the taxi and take XP
        Seconds(0.1);
        engine.prefs().SetInt(c.key, 700);  // changed behind the label's back
        // The label still shows the count from the scene's start, since a changed preference alone
        // does not refresh it. The 700 appears only after the panel has gone off and come back.
        ASSERT_EQ(TextOf(std::string(c.panel) + "/" + c.total), "0");
        (game().*c.reset)();
        Begin();
        EXPECT_FALSE(Active(c.panel));
        At(0.45);
        EXPECT_FALSE(Active(c.panel));
        At(0.5);
        EXPECT_TRUE(Active(c.panel));
        EXPECT_FALSE(Active(std::string(c.panel) + "/" + c.gain));
        // Half a second after the panel's return a reward would still be showing its gain label; a
        // reset shows none.
        At(1.0);
        EXPECT_FALSE(Active(std::string(c.panel) + "/" + c.gain));
        EXPECT_EQ(TextOf(std::string(c.panel) + "/" + c.total), "700");
        EXPECT_EQ(Pref(c.key), 700);
    }
}

TEST_F(RewardsTest, EachPanelCountsUpItsOwnTotal) {
    // Two different totals, so that a panel reading the other's key would show the wrong number.
    engine.prefs().SetInt(PrefKeys::TotalCoins, 450);
    engine.prefs().SetInt(PrefKeys::TotalXP, 1200);
    Start(1);
    Seconds(0.2);
    EXPECT_EQ(TextOf("Canvas/Coins/coinsTotal"), "450");
    EXPECT_EQ(TextOf("Canvas/XP/xpTotal"), "1200");
}

TEST_F(RewardsTest, CountUpShowsStepsOfTwoHundredEveryHundredthOfASecond) {
    struct Change {
        int at;  // milliseconds after the label came on
        std::string text;
    };
    struct Case {
        int total;
        std::vector<Change> seen;
    };
    // A step is shown only while another 200 would still fall short of the total. For 450 that
    // gives 0 and 200, then 450 itself, because 400 + 200 is past it. For 200 the total comes
    // first, with no 0 before it. Zero and negative totals appear at once, without the 10 ms wait.
    const Case cases[] = {{450, {{0, ""}, {10, "0"}, {20, "200"}, {30, "450"}}},
                          {200, {{0, ""}, {10, "200"}}},
                          {0, {{0, "0"}}},
                          {-5, {{0, "-5"}}}};
    Start(1);
    // Frames of 2.5 ms, so that a step a quarter shorter or longer than 10 ms shows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        engine.prefs().SetInt(PrefKeys::TotalCoins, c.total);
        SceneNode& label = Node("Canvas/Coins/coinsTotal");
        // Switching the label off and on restarts its count, so every case runs in the same loaded
        // scene.
        label.SetActive(false);
        label.SetActive(true);
        std::vector<Change> seen{{0, TextOf("Canvas/Coins/coinsTotal")}};
        // 24 frames cover 60 ms, twice the longest expected count, so an extra change after the
        // total would be recorded too.
        for (int frame = 1; frame <= 24; ++frame) {
            engine.Frame(0.0025);
            std::string now = TextOf("Canvas/Coins/coinsTotal");
            // Only changes are kept, each with its time: a new text first seen on frame 4 is
            // stored as 10 ms.
            if (now != seen.back().text) seen.push_back({static_cast<int>(std::lround(frame * 2.5)), now});
        }
        EXPECT_EQ(seen.size(), c.seen.size());
        // The size check above does not stop the test, so the shorter length keeps both indexes in
        // range.
        for (std::size_t i = 0; i < std::min(seen.size(), c.seen.size()); ++i) {
            EXPECT_EQ(seen[i].at, c.seen[i].at) << c.seen[i].text;
            EXPECT_EQ(seen[i].text, c.seen[i].text);
        }
    }
}

class ScreensTest : public GamePlayTest {
protected:
    // The game-play music is on, not paused and not fading out.
    bool GamePlayMusicPlays() {
        for (const auto& [id, audio] : SoundManager::musicAudio) {
            if (audio.initClip == game().gpSound && audio.playing && !audio.stopping && !audio.paused) return true;
        }
        return false;
    }
};

// The countdown must hold while the player reads, in every mode. What OK does to it depends on the
// mode: it runs on in 3 and 4 and stays stopped in 1 and 2.
TEST_F(ScreensTest, ObjectiveScreenFreezesTheTimerAndOkResumesItOnlyInMissionsAndCareer) {
    const std::string text = "Canvas/objectiveScreen/objectivePanel/objectiveText";
    for (int mode : {1, 2, 3, 4}) {
        Start(mode);
        // A mission opens with the call and a driving test with its objective. Both are dismissed
        // first, so that the timer and text seen below come from this test's own calls.
        if (mode == 4) game().OkGotIt();
        if (mode == 2) game().OK_ButtonPressed();  // the test's own objective, shown as it opened
        // With a text, then without one: the screen shows again the text it already has.
        for (bool withText : {true, false}) {
            SCOPED_TRACE(std::to_string(mode) + (withText ? " with text" : " without text"));
            game().StartTimer(50);
            Seconds(1);
            if (withText) {
                game().ShowObjectiveScreen("Take me to Neo Street.");
            } else {
                game().ShowObjectiveScreen();
            }
            EXPECT_TRUE(timer().stop);
            EXPECT_TRUE(Active("Canvas/timerDisplay"));
            EXPECT_EQ(TimerText(), "49");
            const float timeLeft = timer().timeVal;
            // The text has 22 letters, which take 23 steps of 0.05 s; the extra 0.05 s is margin.
            Seconds(0.05 * 23 + 0.05);
            EXPECT_EQ(TextOf(text), "Take me to Neo Street.");
            EXPECT_EQ(timer().timeVal, timeLeft);
            EXPECT_EQ(TimerText(), "49");

            // The reward panels were off (a pop-up was under way): OK brings both back.
            Node("Canvas/Coins").SetActive(false);
            Node("Canvas/XP").SetActive(false);
            // A total that differs from the one last shown, so the label can read 300 only if OK
            // made it count again.
            engine.prefs().SetInt(PrefKeys::TotalXP, 300);
            // With all music stopped, game-play music heard after the click must have been started
            // by OK.
            SoundManager::StopAllMusic();
            Click("Canvas/objectiveScreen/objectivePanel/btn.OK_ButtonPressed");
            EXPECT_FALSE(Active("Canvas/objectiveScreen"));
            EXPECT_EQ(timer().stop, mode != 3 && mode != 4);  // runs on only in career and missions
            EXPECT_TRUE(Active("Canvas/Coins"));
            EXPECT_TRUE(Active("Canvas/XP"));
            EXPECT_TRUE(GamePlayMusicPlays());
            Seconds(0.1);
            EXPECT_EQ(TextOf("Canvas/XP/xpTotal"), "300");  // counted up again
            engine.prefs().SetInt(PrefKeys::TotalXP, 0);
        }
    }
}

TEST_F(ScreensTest, RevealShowsOneMoreLetterEveryStepWithATickAndThenItsButton) {
    Start(1);
    const std::string path = "Canvas/objectiveScreen/objectivePanel/";
    for (const std::string& text : {std::string("Hi!"), std::string()}) {
        SCOPED_TRACE(text);
        // Emptied so that the size counted below is the number of ticks of this reveal alone.
        SoundManager::UISoundsAudio.clear();
        game().ShowObjectiveScreen(text);
        EXPECT_FALSE(Active(path + "btn.OK_ButtonPressed"));
        EXPECT_EQ(TextOf(path + "objectiveText"), "");
        // One step for each letter and one more for the button: "Hi!" takes 4 steps, 0.2 s, and an
        // empty text takes 1.
        int steps = static_cast<int>(text.size()) + 1;
        // For "Hi!" this is 0.18 s: the text is complete since 0.15 s, but the button's step is
        // still to come. The 0.03 s below then carries it past 0.2 s.
        Seconds(0.05 * steps - 0.02);
        EXPECT_EQ(TextOf(path + "objectiveText"), text);
        EXPECT_FALSE(Active(path + "btn.OK_ButtonPressed"));
        Seconds(0.03);
        EXPECT_TRUE(Active(path + "btn.OK_ButtonPressed"));
        EXPECT_EQ(SoundManager::UISoundsAudio.size(), static_cast<std::size_t>(steps));  // one tick a step
        Node("Canvas/objectiveScreen").SetActive(false);
    }
}

TEST_F(ScreensTest, OrderPanelRevealsItsTextAndLeavesTheTimerRunning) {
    Start(3);
    game().StartTimer(30);
    const std::string panel = "Canvas/StartObjectiveScreen/orderPanel/";
    game().GiveOrderFirst("Deliver to Neo Street");  // 21 letters: 22 steps of 0.05 s
    Begin();
    EXPECT_TRUE(Active("Canvas/StartObjectiveScreen"));
    EXPECT_EQ(TextOf(panel + "orderText"), "");
    EXPECT_FALSE(Active(panel + "btn.CloseOrderPanel"));
    At(0.05);
    EXPECT_EQ(TextOf(panel + "orderText"), "D");  // the new text, letter by letter
    // Letter n appears at n × 0.05 s, so the 21st is there at 1.05 s and the 22nd step, at 1.1 s,
    // brings only the button.
    At(1.05);
    EXPECT_EQ(TextOf(panel + "orderText"), "Deliver to Neo Street");
    EXPECT_FALSE(Active(panel + "btn.CloseOrderPanel"));
    At(1.1);
    EXPECT_TRUE(Active(panel + "btn.CloseOrderPanel"));
    // Unlike the objective screen, this panel does not hold the countdown: the 1.1 s of the reveal
    // have come off the 30.
    EXPECT_FALSE(timer().stop);
    EXPECT_NEAR(timer().timeVal, 30 - 1.1, 0.001);
    Click("Canvas/StartObjectiveScreen/orderPanel/btn.CloseOrderPanel");
    EXPECT_FALSE(Active("Canvas/StartObjectiveScreen"));
}

TEST_F(ScreensTest, RatingPromptOpensTheStorePageAndCanComeBack) {
    Start(1);
    // The music has to be playing first, or the check that the prompt silences it would pass
    // without proving anything.
    SoundManager::PlayMusic(game().gpSound);
    Frames(1);
    game().ShowRateScreen();
    EXPECT_TRUE(Active("Canvas/rateScreen"));
    EXPECT_FALSE(GamePlayMusicPlays());  // paused for the jingle
    EXPECT_NE(SoundManager::GetSoundAudio(game().levelcompleteSound), nullptr);
    Click("Canvas/rateScreen/btn.NotNow");
    EXPECT_FALSE(Active("Canvas/rateScreen"));
    game().ShowRateScreen();
    EXPECT_TRUE(Active("Canvas/rateScreen"));
    Click("Canvas/rateScreen/btn.Rate");
    // Exactly one address after both buttons were used: Not Now opens nothing.
    ASSERT_EQ(engine.urlOpener().opened().size(), 1u);
    EXPECT_EQ(engine.urlOpener().opened()[0], GameConstants::_RateUs);
    EXPECT_FALSE(Active("Canvas/rateScreen"));
}

TEST_F(ScreensTest, TimerShowsWholeSecondsAndFailsTheLevelOnceAtZero) {
    engine.prefs().SetInt(PrefKeys::TotalXP, 1000);
    Start(3);
    Node("traffic").SetActive(false);  // no traffic to bump into while the clock runs
    game().StartTimer(100);
    Frames(1);
    // The display drops the fraction: one step below 100 already reads 99.
    EXPECT_EQ(TimerText(), "99");
    engine.time().SetTimeScale(0);  // the clock follows game time: stopped time holds it
    Seconds(5);
    EXPECT_NEAR(timer().timeVal, 100 - kStep, 0.001);
    engine.time().SetTimeScale(1);
    game().StopTimer(true);
    // Set directly while the timer is stopped, so the display has no running frame in which to
    // pick up 42.
    timer().timeVal = 42.5f;
    Seconds(1);
    EXPECT_EQ(TimerText(), "99");  // stopped: the last number stays
    game().ResumeTimer();
    // Stops one step short of zero, where the XP must still be whole. The two frames that follow
    // pass zero, and only one of them may take the 200 XP.
    Seconds(42.5 - kStep);
    EXPECT_EQ(Pref(PrefKeys::TotalXP), 1000);
    Frames(2);
    EXPECT_EQ(Pref(PrefKeys::TotalXP), 800);  // failed once
    EXPECT_EQ(TimerText(), "0");
    EXPECT_FALSE(Active("Canvas/timerDisplay"));

    // Stopping the timer after the time-out (as an objective screen would) fails nothing more.
    game().StopTimer(true);
    game().StopTimer(false);
    Seconds(1);
    EXPECT_EQ(Pref(PrefKeys::TotalXP), 800);

    // Started again with no time left, it fails on the next frame.
    game().ResumeTimer();
    Frames(1);
    EXPECT_EQ(Pref(PrefKeys::TotalXP), 600);
}

class CallTest : public GamePlayTest {
protected:
    std::string Line() { return TextOf("Canvas/ConversationPanelWindow/ConversationDialogbox/callText"); }
    AudioClipRef LastVoice() {
        // Takes the entry with the highest key as the latest sound. With no sound registered it
        // gives null, so a comparison with a clip fails instead of reading past the end.
        return SoundManager::UISoundsAudio.empty() ? nullptr : SoundManager::UISoundsAudio.rbegin()->second.initClip;
    }
};

TEST_F(CallTest, CallPlaysElevenLinesInTheMissionsVoiceThenShowsTheDrivingView) {
    for (int mission : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(mission);
        engine.prefs().SetInt(PrefKeys::SelectedMission, mission);
        Start(4);
        // Zeroed after Start, so that the single call expected below is the one made when the
        // conversation ends.
        spawner.calls = 0;
        const auto& voices = mission % 2 == 0 ? game().TalkingFemale : game().TalkingMale;
        EXPECT_TRUE(Active("callingscene/cousCam." + std::to_string(mission)));
        // The mission's clock starts with the call: a call left to ring out costs 46 s of it.
        const double limit = GameConstants::missionsTime[static_cast<std::size_t>(mission - 1)] - kStep;
        EXPECT_TRUE(Active("Canvas/timerDisplay"));
        EXPECT_NEAR(timer().timeVal, limit, 0.001);
        Seconds(1.95);
        EXPECT_EQ(Line(), "");
        Seconds(0.05);
        EXPECT_EQ(Line(), "Ringing....");
        EXPECT_EQ(LastVoice(), voices[0]);
        EXPECT_NEAR(timer().timeVal, limit - 2, 0.001);
        Seconds(4 * 7);
        EXPECT_EQ(Line(), GameConstants::conversation[7]);
        EXPECT_EQ(LastVoice(), voices[7]);
        // Three more lines reach index 10, the last one, at 42 s.
        Seconds(4 * 3);
        EXPECT_EQ(Line(), "Cutomer: Good Bye.");
        Seconds(3.9);
        EXPECT_TRUE(Active("Canvas/ConversationPanelWindow"));
        Seconds(0.1);  // 46 s in all
        EXPECT_FALSE(Active("Canvas/ConversationPanelWindow"));
        EXPECT_FALSE(Active("callingscene"));
        EXPECT_FALSE(Active("callingscene/cousCam." + std::to_string(mission)));
        EXPECT_TRUE(game().anim[static_cast<std::size_t>(mission - 1)]->GetBool("idle"));
        EXPECT_TRUE(Active("Canvas/BikeControlBtns"));
        EXPECT_TRUE(Active("Canvas/citymap"));
        EXPECT_EQ(spawner.calls, 1);
        EXPECT_NE(SoundManager::GetMusicAudio(game().gpSound), nullptr);
        EXPECT_FALSE(timer().stop);
        EXPECT_NEAR(timer().timeVal, limit - 46, 0.05);  // float steps drift a little
        // Cut down to whole seconds: a 120 s mission has slightly under 74 s left, which shows as
        // 73.
        EXPECT_EQ(TimerText(), std::to_string(static_cast<int>(limit - 46)));
    }
}

TEST_F(CallTest, EndingTheCallEarlyShowsNoMoreLinesAndPlacesTheTaxiOnce) {
    Start(4);
    Seconds(1);
    // However time and sound were held when the call ends, the drive starts with both running.
    engine.time().SetTimeScale(0);
    engine.audio().SetPaused(true);
    Click("Canvas/ConversationPanelWindow/btn.OkGotIt");
    EXPECT_EQ(engine.time().timeScale(), 1.0);
    EXPECT_FALSE(engine.audio().paused());
    EXPECT_FALSE(Active("Canvas/ConversationPanelWindow"));
    EXPECT_EQ(spawner.calls, 1);
    // Longer than the whole 46 s call, so a line or an ending still pending from it would have
    // shown up by now.
    Seconds(50);
    EXPECT_EQ(Line(), "");  // not even the first line
    EXPECT_EQ(spawner.calls, 1);

    Start(4);
    spawner.calls = 0;
    // The last line runs from 42 s to 46 s. The 5 s after the click pass the call's natural end,
    // which must not place the taxi a second time.
    Seconds(43);  // during the last line
    Click("Canvas/ConversationPanelWindow/btn.OkGotIt");
    EXPECT_EQ(engine.time().timeScale(), 1.0);
    Seconds(5);
    EXPECT_EQ(spawner.calls, 1);
}

// Timeline of one showing: fully black for 2 s, an even fade to clear by 4 s, then off at 5 s.
TEST_F(ScreensTest, BlackoutCoversThenFadesAndSwitchesItselfOff) {
    Start(1);
    SceneNode& blackout = Node("Canvas/blackoutImg");
    Image& image = *blackout.GetComponent<Image>();
    blackout.SetActive(true);
    Seconds(1);
    blackout.SetActive(false);  // switched off early: the fade stops
    blackout.SetActive(true);   // and the next showing waits its full 2 s again
    // Had the second of the first showing still counted, the fade would be almost half done here;
    // full opacity proves that the wait began again.
    Seconds(1.95);
    EXPECT_FLOAT_EQ(image.opacity(), 1.0f);
    // 3 s into this showing, halfway through the 2 s fade, hence an opacity near 0.5.
    Seconds(1.05);
    EXPECT_NEAR(image.opacity(), 0.5f, 0.02f);
    Seconds(1);
    EXPECT_EQ(image.opacity(), 0.0f);
    Seconds(0.95);
    EXPECT_TRUE(blackout.activeSelf());  // clear but still on until 5 s after it came on
    Seconds(0.05);
    EXPECT_FALSE(blackout.activeSelf());
    blackout.SetActive(true);
    EXPECT_FLOAT_EQ(image.opacity(), 1.0f);  // each showing starts fully black
}

}  // namespace
