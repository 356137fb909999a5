#include <deque>
#include <functional>
#include <map>
#include <set>

#include "game/GameConstants.h"
#include "game/GamePlayScript.h"
#include "game/PrefKeys.h"
#include "platform/LoadingScreen.h"
#include "platform/ui/UiSystem.h"
#include "scenes/SceneFixture.h"

namespace {

// Every card and panel of play and of the menus, played with the keyboard alone and with a pad
// alone, through Input as the window and a script feed it: the highlight stands on the card's
// main action as it shows, the arrows (the d-pad) reach each of the card's buttons, Return (A)
// presses the highlighted one, and Escape (B) leaves the card.
class CardsByKeysTest : public SceneTest {
protected:
    struct Keys {
        const char* name;
        const char* moves[4];  // up, down, left, right
        const char* confirm;
        const char* back;
    };
    struct Card {
        const char* name;
        std::function<void(CardsByKeysTest&)> enter;  // from a fresh scene to the card shown
        std::string highlight;                        // where the highlight stands as it shows
        std::set<std::string> buttons;                // every button of it a tap could reach
        std::function<bool(CardsByKeysTest&)> left;   // the card has been left, as Back or Close leaves it
    };

    // A button as the tables name it: its parent's name and its own.
    static std::string NameOf(const Button* b) {
        if (!b) return "";
        const SceneNode* parent = b->node().parent();
        return (parent ? parent->name() + "/" : "") + b->node().name();
    }
    std::string Highlighted() { return NameOf(engine.playerInput().highlighted()); }
    std::set<std::string> InReach() {
        std::set<std::string> found;
        UiSystem& ui = engine.ui();
        for (const UiWidget* w : ui.RaycastTargets()) {
            if (w->button && ui.Reachable(*w->button)) found.insert(NameOf(w->button));
        }
        return found;
    }
    void Press(const char* key) {
        engine.input().TapKey(key);
        Frames(1);
    }
    // Enters the card afresh, and notes every button of the scene that is pressed from then on.
    void Enter(const Card& card) {
        // A load the last press began (Home, Restart) ends first, so that it replaces nothing.
        for (int frames = 0; LoadingScreen::IsLoading() && frames < 600; ++frames) Frames(1);
        pressed.clear();
        card.enter(*this);
        engine.activeScene()->ForEachNode([this](SceneNode& n) {
            if (Button* b = n.GetComponent<Button>()) b->AddListener([this, b] { pressed.push_back(NameOf(b)); });
        });
    }
    void Replay(const Card& card, const Keys& keys, const std::vector<int>& path) {
        Enter(card);
        for (int d : path) Press(keys.moves[d]);
    }
    // The buttons the arrows reach from the card's first highlight, with the moves to each.
    std::map<std::string, std::vector<int>> Walk(const Card& card, const Keys& keys) {
        constexpr int kOpposite[4] = {1, 0, 3, 2};
        Enter(card);
        std::map<std::string, std::vector<int>> pathTo{{Highlighted(), {}}};
        std::deque<std::string> todo{Highlighted()};
        while (!todo.empty()) {
            std::string at = todo.front();
            todo.pop_front();
            for (int d = 0; d < 4; ++d) {
                if (Highlighted() != at) Replay(card, keys, pathTo[at]);
                Press(keys.moves[d]);
                std::string to = Highlighted();
                if (!pathTo.contains(to)) {
                    pathTo[to] = pathTo[at];
                    pathTo[to].push_back(d);
                    todo.push_back(to);
                }
                if (to != at) Press(keys.moves[kOpposite[d]]);  // back, if the way back is the same
            }
        }
        return pathTo;
    }

    std::vector<std::string> pressed;

    static constexpr Keys kKeyboard{"keyboard", {"Up", "Down", "Left", "Right"}, "Return", "Escape"};
    static constexpr Keys kPad{"pad", {"DPadUp", "DPadDown", "DPadLeft", "DPadRight"}, "PadA", "PadB"};

    // --- Ways onto the cards ---

    static void Play(CardsByKeysTest& t, int mode) {
        GameConstants::currentMode = mode;
        t.engine.LoadScene("_GamePlay");
        t.Frames(2);
    }
    static void Paused(CardsByKeysTest& t) {
        Play(t, 1);
        t.Click("btn.Pause");
    }
    static void LevelComplete(CardsByKeysTest& t) {
        Play(t, 1);
        GamePlayScript::_instance->LevelComplete();
        t.Seconds(2.1);
    }
    static void Menu(CardsByKeysTest& t) {
        t.engine.LoadScene("_MainMenu");
        t.Frames(2);
    }
    // The settings as a first start has them: a press at the last entry may have switched one.
    static void Settings(CardsByKeysTest& t) {
        t.engine.prefs().SetInt(PrefKeys::SoundVal, 1);
        t.engine.prefs().SetInt(PrefKeys::MusicVal, 1);
        t.engine.prefs().SetInt(PrefKeys::GraphicVal, 1);
        t.engine.prefs().SetInt(PrefKeys::Ghost, 1);
        t.engine.display().SetFullscreen(false);
        Menu(t);
        t.Click("btn.Settings");
    }
    static bool Left(CardsByKeysTest& t, const char* gone, const char* stays = nullptr) {
        return !t.Active(gone) && (!stays || t.Active(stays));
    }
    // A level's end is left for the menus, through the loading screen.
    static bool LeftForTheMenus(CardsByKeysTest& t) {
        t.Seconds(1);
        return t.engine.activeScene()->name() == "_MainMenu";
    }

    static std::vector<Card> Cards();
    // The controls card's: a place of each action to rebind, and its own two.
    static std::set<std::string> ControlsCardButtons() {
        std::set<std::string> buttons = {"controlsPanel/btn.CloseControls", "controlsPanel/btn.RestoreDefaults"};
        for (const char* action : {"accelerate", "brake", "steerLeft", "steerRight", "handbrake", "pause"}) {
            for (int slot = 0; slot < 3; ++slot) {
                buttons.insert(std::string("binding.") + action + "/btn.Rebind." + action + "." + std::to_string(slot));
            }
        }
        return buttons;
    }
};

std::vector<CardsByKeysTest::Card> CardsByKeysTest::Cards() {
    return {
        {.name = "the pause card",
         .enter = Paused,
         .highlight = "pauseScreen/btn.Resume",
         .buttons = {"pauseScreen/btn.Resume", "pauseScreen/btn.Restart", "pauseScreen/btn.Home", "pauseScreen/btn.ShowControls"},
         .left = [](CardsByKeysTest& t) { return Left(t, "pauseScreen") && t.engine.time().timeScale() == 1; }},
        {.name = "the controls card over the pause card",
         .enter = [](CardsByKeysTest& t) { Paused(t), t.Click("pauseScreen/btn.ShowControls"); },
         .highlight = "controlsPanel/btn.CloseControls",
         .buttons = ControlsCardButtons(),
         .left = [](CardsByKeysTest& t) { return Left(t, "Canvas/controlsCard", "pauseScreen"); }},
        {.name = "the first-time hint",
         .enter = [](CardsByKeysTest& t) { t.engine.prefs().SetInt(PrefKeys::HintSeenFreeMode, 0), Play(t, 1); },
         .highlight = "hintPanel/btn.DismissHint",
         .buttons = {"hintPanel/btn.DismissHint"},
         .left = [](CardsByKeysTest& t) { return Left(t, "hintScreen") && t.engine.time().timeScale() == 1; }},
        {.name = "the objective card",
         .enter = [](CardsByKeysTest& t) { Play(t, 2), t.Frames(200); },  // a test's objective, letter by letter
         .highlight = "objectivePanel/btn.OK_ButtonPressed",
         .buttons = {"objectivePanel/btn.OK_ButtonPressed"},
         .left = [](CardsByKeysTest& t) { return Left(t, "objectiveScreen"); }},
        {.name = "the phone call",
         .enter = [](CardsByKeysTest& t) { Play(t, 4); },
         .highlight = "ConversationPanelWindow/btn.OkGotIt",
         .buttons = {"ConversationPanelWindow/btn.OkGotIt", "gpButtons/btn.Pause"},
         .left = [](CardsByKeysTest& t) { return t.Active("pauseScreen"); }},  // Escape in play pauses
        {.name = "the level-complete card",
         .enter = LevelComplete,
         .highlight = "levelcompleteScreen/btn.NextLevel",
         .buttons = {"levelcompleteScreen/btn.NextLevel", "levelcompleteScreen/btn.Restart", "levelcompleteScreen/btn.Home",
                     "levelcompleteScreen/btn.ShowRateScreen"},
         .left = LeftForTheMenus},
        {.name = "the rating prompt over the level-complete card",
         .enter = [](CardsByKeysTest& t) { LevelComplete(t), t.Click("btn.ShowRateScreen"); },
         .highlight = "rateScreen/btn.Rate",
         .buttons = {"rateScreen/btn.Rate", "rateScreen/btn.NotNow"},
         .left = [](CardsByKeysTest& t) { return Left(t, "rateScreen", "levelcompleteScreen"); }},
        {.name = "the level-failed card",
         .enter =
             [](CardsByKeysTest& t) {
                 Play(t, 1);
                 GamePlayScript::_instance->LevelFailed();
                 t.Seconds(2.1);
             },
         .highlight = "levelfailScreen/btn.Restart",
         .buttons = {"levelfailScreen/btn.Restart", "levelfailScreen/btn.Home"},
         .left = LeftForTheMenus},
        {.name = "the start screen",
         .enter = Menu,
         .highlight = "_MMobject/btn.PlayLevelSelection",
         .buttons = {"_MMobject/btn.PlayLevelSelection", "_MMobject/btn.PlayLevel.1", "_MMobject/btn.CarSelection",
                     "_MMobject/btn.WatchVideoStore", "_MMobject/btn.Settings", "_MMobject/btn.RateUs", "_MMobject/btn.MoreApps",
                     "_MMobject/btn.btn_MoreGameClick", "_MMobject/btn.PrivacyPolicy", "headerPannel/btn.BacktoMM"},
         .left = [](CardsByKeysTest& t) { return t.Active("exitPannel"); }},
        {.name = "the quit question",
         .enter = [](CardsByKeysTest& t) { Menu(t), t.Click("btn.BacktoMM"); },
         .highlight = "exitCard/btn.OnExit.false",
         .buttons = {"exitCard/btn.OnExit.true", "exitCard/btn.OnExit.false"},
         // Escape answers the question no: it stays.
         .left = [](CardsByKeysTest& t) { return Left(t, "exitPannel") && t.pressed == std::vector<std::string>{"exitCard/btn.OnExit.false"}; }},
        {.name = "the mode panel",
         .enter = [](CardsByKeysTest& t) { Menu(t), t.Click("btn.PlayLevelSelection"); },
         .highlight = "mode.Free roam/btn.FreeModeClicked",
         .buttons = {"mode.Free roam/btn.FreeModeClicked", "mode.Career/btn.UnlockCareerMode", "mode.Missions/btn.MissionModeClicked",
                     "mode.Licence tests/btn.UnlockDrivingtestMode", "headerPannel/btn.BacktoMM"},
         .left = [](CardsByKeysTest& t) { return Left(t, "_LSSobject", "_MMobject"); }},
        {.name = "the missions",
         .enter =
             [](CardsByKeysTest& t) {
                 // All five open: the last two wait off the canvas, on the strip's second page,
                 // where no highlight may go.
                 t.engine.prefs().SetInt(PrefKeys::UnlockedMission, 5);
                 Menu(t);
                 t.Click("btn.PlayLevelSelection");
                 t.Click("btn.MissionModeClicked");
             },
         .highlight = "missionPannel/btn.MissionsPlayLevel.1",
         .buttons = {"missionPannel/btn.MissionsPlayLevel.1", "missionPannel/btn.MissionsPlayLevel.2",
                     "missionPannel/btn.MissionsPlayLevel.3", "missionSelectionPannel/btn.MissionMoveRight",
                     "headerPannel/btn.BacktoMM"},
         .left = [](CardsByKeysTest& t) { return Left(t, "_LSSobject", "_MMobject"); }},
        {.name = "the licence tests",
         .enter =
             [](CardsByKeysTest& t) {
                 t.engine.prefs().SetInt(PrefKeys::UnlockedDrivingTestMode, 1);
                 Menu(t);
                 t.Click("btn.PlayLevelSelection");
                 t.Click("btn.DrivingLicenseModeClicked");
             },
         .highlight = "tests/btn.DrivingTestPlayLevel.1",
         .buttons = {"tests/btn.DrivingTestPlayLevel.1", "headerPannel/btn.BacktoMM"},
         .left = [](CardsByKeysTest& t) { return Left(t, "_LSSobject", "_MMobject"); }},
        {.name = "the showroom",
         .enter =
             [](CardsByKeysTest& t) {
                 // Driving the second car, so that the first, on show, offers Select (the car in
                 // use is marked so instead).
                 t.engine.prefs().SetInt(PrefKeys::UnlockedCar(2), 1);
                 t.engine.prefs().SetInt(PrefKeys::SelectedCar, 2);
                 Menu(t), t.Click("btn.CarSelection"), t.Frames(1);
             },
         .highlight = "selectionPannel/btn.PreviousCar",
         .buttons = {"selectionPannel/btn.PreviousCar", "selectionPannel/btn.NextCar", "selectionPannel/btn.BackToMM",
                     "selectionPannel/btn.SelectCar", "headerPannel/btn.BacktoMM"},
         .left = [](CardsByKeysTest& t) { return Left(t, "selectionPannel", "_MMobject"); }},
        {.name = "the showroom's purchase",
         .enter =
             [](CardsByKeysTest& t) {
                 t.engine.prefs().SetInt(PrefKeys::TotalCoins, 600);
                 // As a player with the first car only: the last entry bought the second, and the
                 // showroom's walk may have selected another.
                 t.engine.prefs().SetInt(PrefKeys::UnlockedCar(2), 0);
                 t.engine.prefs().SetInt(PrefKeys::SelectedCar, 1);
                 Menu(t);
                 t.Click("btn.CarSelection");
                 t.Frames(1);  // the showroom binds its arrows in its first frame
                 t.Click("btn.NextCar");
                 t.Seconds(0.3);
                 t.Click("btn.PurchaseCar");
             },
         .highlight = "purchasePannel/btn.ClosePurchasePannel",
         .buttons = {"purchasePannel/btn.ClosePurchasePannel", "selectionPannel/btn.PreviousCar", "selectionPannel/btn.NextCar",
                     "selectionPannel/btn.BackToMM", "selectionPannel/btn.SelectCar", "headerPannel/btn.BacktoMM"},
         .left = [](CardsByKeysTest& t) { return Left(t, "purchasePannel", "selectionPannel"); }},
        {.name = "the settings",
         .enter = Settings,
         .highlight = "soundPannel/btn.SoundOff",
         .buttons = {"soundPannel/btn.SoundOff", "musicPannel/btn.MusicOff", "fullscreenPannel/btn.FullscreenOn",
                     "settingsCard/effectsVolumeSlider", "settingsCard/musicVolumeSlider",
                     "graphicPannel/btn.GraphicSettingButton.0",
                     "graphicPannel/btn.GraphicSettingButton.2",  // Medium, the one chosen, is no button now
                     "settingsCard/btn.CloseSettings", "settingsCard/btn.ShowControls", "headerPannel/btn.BacktoMM",
                     "ghostPannel/btn.GhostOff"},
         .left = [](CardsByKeysTest& t) { return Left(t, "settingsPannel", "_MMobject"); }},
        {.name = "the controls card over the settings",
         .enter = [](CardsByKeysTest& t) { Settings(t), t.Click("settingsCard/btn.ShowControls"); },
         .highlight = "controlsPanel/btn.CloseControls",
         .buttons = ControlsCardButtons(),
         .left = [](CardsByKeysTest& t) { return Left(t, "Canvas/controlsCard", "settingsPannel"); }},
        {.name = "the video store",
         .enter = [](CardsByKeysTest& t) { Menu(t), t.Click("btn.WatchVideoStore"); },
         .highlight = "pack.1/btn.WatchVideoAd.1",
         .buttons = {"pack.1/btn.WatchVideoAd.1", "pack.2/btn.WatchVideoAd.2", "pack.3/btn.WatchVideoAd.3",
                     "pack.4/btn.WatchVideoAd.4", "pack.5/btn.WatchVideoAd.5", "pack.10/btn.WatchVideoAd.10",
                     "headerPannel/btn.BacktoMM"},
         // Leaving the store that the start screen opened lands in the showroom, as the menu's rules say.
         .left = [](CardsByKeysTest& t) { return Left(t, "watchVideoStore", "selectionPannel"); }},
    };
}

TEST_F(CardsByKeysTest, EveryCardIsReachedPressedAndLeftWithTheKeyboardAloneAndWithAPadAlone) {
    for (const Card& card : Cards()) {
        for (const Keys& keys : {kKeyboard, kPad}) {
            SCOPED_TRACE(std::string(card.name) + " with the " + keys.name);
            Enter(card);
            EXPECT_EQ(Highlighted(), card.highlight);
            ASSERT_EQ(InReach(), card.buttons);
            // The hint goes at any key, the arrows' too: its one button needs no walk.
            std::map<std::string, std::vector<int>> paths;
            if (card.buttons.size() == 1) {
                paths[card.highlight] = {};
            } else {
                paths = Walk(card, keys);
            }
            std::set<std::string> walked;
            for (const auto& [name, path] : paths) walked.insert(name);
            EXPECT_EQ(walked, card.buttons) << "the buttons the arrows reach";
            for (const auto& [name, path] : paths) {
                Replay(card, keys, path);
                ASSERT_EQ(Highlighted(), name);
                Press(keys.confirm);
                EXPECT_EQ(pressed, std::vector<std::string>{name}) << keys.confirm << " on " << name;
            }
            Enter(card);
            Press(keys.back);
            EXPECT_TRUE(card.left(*this)) << keys.back << " did not leave it";
        }
    }
}

}  // namespace
