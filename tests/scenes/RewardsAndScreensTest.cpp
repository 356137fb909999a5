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

TEST_F(RewardsTest, CoinGainStoresThePopsUpItsAmount) {
    Start(1);
    game().AddCoins(250);
    EXPECT_EQ(Pref(PrefKeys::TotalCoins), 250);
    EXPECT_EQ(TextOf("Canvas/Coins/coinsGain"), "250");
    EXPECT_FALSE(Active("Canvas/Coins"));
    Seconds(0.5);
    EXPECT_TRUE(Active("Canvas/Coins"));
    EXPECT_TRUE(Active("Canvas/Coins/coinsGain"));
    Seconds(1.2);
    EXPECT_FALSE(Active("Canvas/Coins/coinsGain"));
    EXPECT_EQ(TextOf("Canvas/Coins/coinsTotal"), "250");  // counted up again when the panel came back

    engine.prefs().SetInt(PrefKeys::TotalCoins, INT_MAX - 10);
    game().AddCoins(100);
    EXPECT_EQ(Pref(PrefKeys::TotalCoins), INT_MAX);  // stops at the top instead of wrapping
}

TEST_F(RewardsTest, XpGainsAndLossesUseTheirOwnLabelsAndALossNeedsEnoughXp) {
    Start(1);
    game().AddXP(40);
    EXPECT_EQ(TextOf("Canvas/XP/xpGain"), "+40");
    engine.prefs().SetInt(PrefKeys::TotalXP, 30);
    game().MinusXP(50);
    EXPECT_EQ(Pref(PrefKeys::TotalXP), 30);
    EXPECT_EQ(TextOf("Canvas/XP/xpLoss"), "");  // left alone
    EXPECT_FALSE(Active("Canvas/XP"));
    Seconds(0.5);
    EXPECT_TRUE(Active("Canvas/XP/xpLoss"));  // the panel still blinks and shows the loss label
    Seconds(1.2);
    EXPECT_FALSE(Active("Canvas/XP/xpLoss"));

    engine.prefs().SetInt(PrefKeys::TotalXP, 200);
    game().MinusXP(200);
    EXPECT_EQ(Pref(PrefKeys::TotalXP), 0);
    EXPECT_EQ(TextOf("Canvas/XP/xpLoss"), "-200");
}

TEST_F(RewardsTest, CountUpShowsStepsOfTwoHundredEveryHundredthOfASecond) {
    struct Case {
        int total;
        std::vector<std::string> seen;  // the label at each 0.01 s step
    };
    const Case cases[] = {{450, {"", "0", "200", "450"}}, {200, {"", "200"}}, {0, {"0"}}, {-5, {"-5"}}};
    Start(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        engine.prefs().SetInt(PrefKeys::TotalCoins, c.total);
        SceneNode& label = Node("Canvas/Coins/coinsTotal");
        label.SetActive(false);
        label.SetActive(true);
        std::vector<std::string> seen{TextOf("Canvas/Coins/coinsTotal")};
        for (int step = 0; step < 6; ++step) {
            engine.Frame(0.01);
            if (seen.back() != TextOf("Canvas/Coins/coinsTotal")) seen.push_back(TextOf("Canvas/Coins/coinsTotal"));
        }
        EXPECT_EQ(seen, c.seen);
    }
}

class ScreensTest : public GamePlayTest {
protected:
    TimerScript& timer() { return *Node("GameController").GetComponent<TimerScript>(); }
};

TEST_F(ScreensTest, ObjectiveScreenFreezesTheTimerAndOkResumesItOnlyInMissionsAndCareer) {
    for (int mode : {1, 2, 3, 4}) {
        SCOPED_TRACE(mode);
        Start(mode);
        if (mode == 4) game().OkGotIt();
        if (mode == 2) game().OK_ButtonPressed();  // the test's own objective, shown as it opened
        game().StartTimer(50);
        Seconds(1);
        game().ShowObjectiveScreen("Take me to Neo Street.");
        EXPECT_TRUE(timer().stop);
        EXPECT_TRUE(Active("Canvas/timerDisplay"));
        EXPECT_EQ(TextOf("Canvas/timerDisplay/timeText"), "49");
        Seconds(0.05 * 23 + 0.05);
        EXPECT_EQ(TextOf("Canvas/objectiveScreen/objectivePanel/objectiveText"), "Take me to Neo Street.");
        Click("Canvas/objectiveScreen/objectivePanel/btn.OK_ButtonPressed");
        EXPECT_FALSE(Active("Canvas/objectiveScreen"));
        EXPECT_EQ(timer().stop, mode != 3 && mode != 4);  // runs on only in career and missions
        EXPECT_TRUE(Active("Canvas/Coins"));
        EXPECT_TRUE(SoundManager::GetMusicAudio(game().gpSound));
    }
}

TEST_F(ScreensTest, RevealShowsOneMoreLetterEveryStepWithATickAndThenItsButton) {
    Start(1);
    const std::string path = "Canvas/objectiveScreen/objectivePanel/";
    for (const std::string& text : {std::string("Hi!"), std::string()}) {
        SCOPED_TRACE(text);
        SoundManager::UISoundsAudio.clear();
        game().ShowObjectiveScreen(text);
        EXPECT_FALSE(Active(path + "btn.OK_ButtonPressed"));
        EXPECT_EQ(TextOf(path + "objectiveText"), "");
        int steps = static_cast<int>(text.size()) + 1;
        Seconds(0.05 * steps - 0.02);
        EXPECT_EQ(TextOf(path + "objectiveText"), text);
        EXPECT_FALSE(Active(path + "btn.OK_ButtonPressed"));
        Seconds(0.03);
        EXPECT_TRUE(Active(path + "btn.OK_ButtonPressed"));
        EXPECT_EQ(SoundManager::UISoundsAudio.size(), static_cast<std::size_t>(steps));  // one tick a step
        Node("Canvas/objectiveScreen").SetActive(false);
    }
}

TEST_F(ScreensTest, OrderPanelLeavesTheTimerRunning) {
    Start(3);
    game().StartTimer(30);
    game().GiveOrderFirst("Deliver to Neo Street");
    EXPECT_TRUE(Active("Canvas/StartObjectiveScreen"));
    Seconds(1.2);
    EXPECT_FALSE(timer().stop);
    EXPECT_EQ(TextOf("Canvas/StartObjectiveScreen/orderPanel/orderText"), "Deliver to Neo Street");
    Click("Canvas/StartObjectiveScreen/orderPanel/btn.CloseOrderPanel");
    EXPECT_FALSE(Active("Canvas/StartObjectiveScreen"));
}

TEST_F(ScreensTest, RatingPromptOpensTheStorePageAndCanComeBack) {
    Start(1);
    game().ShowRateScreen();
    Click("Canvas/rateScreen/btn.NotNow");
    EXPECT_FALSE(Active("Canvas/rateScreen"));
    game().ShowRateScreen();
    EXPECT_TRUE(Active("Canvas/rateScreen"));
    Click("Canvas/rateScreen/btn.Rate");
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
    EXPECT_EQ(TextOf("Canvas/timerDisplay/timeText"), "99");
    game().StopTimer(true);
    timer().timeVal = 42.5f;
    Seconds(1);
    EXPECT_EQ(TextOf("Canvas/timerDisplay/timeText"), "99");  // stopped: the last number stays
    game().ResumeTimer();
    Seconds(42.5 - kStep);
    EXPECT_EQ(Pref(PrefKeys::TotalXP), 1000);
    Frames(2);
    EXPECT_EQ(Pref(PrefKeys::TotalXP), 800);  // failed once
    EXPECT_EQ(TextOf("Canvas/timerDisplay/timeText"), "0");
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
        return SoundManager::UISoundsAudio.empty() ? nullptr : SoundManager::UISoundsAudio.rbegin()->second.initClip;
    }
};

TEST_F(CallTest, CallPlaysElevenLinesInTheMissionsVoiceThenShowsTheDrivingView) {
    for (int mission : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(mission);
        engine.prefs().SetInt(PrefKeys::SelectedMission, mission);
        Start(4);
        spawner.calls = 0;
        const auto& voices = mission % 2 == 0 ? game().TalkingFemale : game().TalkingMale;
        EXPECT_TRUE(Active("callingscene/cousCam." + std::to_string(mission)));
        Seconds(2);
        EXPECT_EQ(Line(), "Ringing....");
        EXPECT_EQ(LastVoice(), voices[0]);
        Seconds(4 * 7);
        EXPECT_EQ(Line(), GameConstants::conversation[7]);
        EXPECT_EQ(LastVoice(), voices[7]);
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
    }
}

TEST_F(CallTest, EndingTheCallEarlyShowsNoMoreLinesAndPlacesTheTaxiOnce) {
    Start(4);
    Seconds(1);
    Click("Canvas/ConversationPanelWindow/btn.OkGotIt");
    EXPECT_EQ(spawner.calls, 1);
    Seconds(50);
    EXPECT_EQ(Line(), "");  // not even the first line
    EXPECT_EQ(spawner.calls, 1);

    Start(4);
    spawner.calls = 0;
    Seconds(43);  // during the last line
    Click("Canvas/ConversationPanelWindow/btn.OkGotIt");
    EXPECT_EQ(engine.time().timeScale(), 1.0);
    Seconds(5);
    EXPECT_EQ(spawner.calls, 1);
}

TEST_F(ScreensTest, BlackoutCoversThenFadesAndSwitchesItselfOff) {
    Start(1);
    SceneNode& blackout = Node("Canvas/blackoutImg");
    Image& image = *blackout.GetComponent<Image>();
    blackout.SetActive(true);
    Seconds(1);
    blackout.SetActive(false);  // switched off early: the fade stops
    blackout.SetActive(true);   // and the next showing waits its full 2 s again
    Seconds(1.95);
    EXPECT_FLOAT_EQ(image.opacity(), 1.0f);
    Seconds(1.05);
    EXPECT_NEAR(image.opacity(), 0.5f, 0.02f);
    Seconds(1);
    EXPECT_EQ(image.opacity(), 0.0f);
    EXPECT_TRUE(blackout.activeSelf());
    Seconds(1);
    EXPECT_FALSE(blackout.activeSelf());
    blackout.SetActive(true);
    EXPECT_FLOAT_EQ(image.opacity(), 1.0f);  // each showing starts fully black
}

}  // namespace
