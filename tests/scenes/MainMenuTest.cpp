#include <gmock/gmock.h>

#include <set>
#include <string>

#include "MenuFixture.h"
#include "game/GameConstants.h"
#include "game/PrefKeys.h"
#include "platform/AudioSource.h"
#include "scenes/SceneList.h"
#include "sound/SoundManager.h"

namespace {

class MainMenuTest : public MenuTest {};

TEST_F(MainMenuTest, FirstFrameStartsTheMusicAndShowsTheTotals) {
    engine.time().SetTimeScale(0);  // as a failed level leaves it
    engine.prefs().SetInt(PrefKeys::TotalCoins, -40);
    engine.prefs().SetInt(PrefKeys::TotalXP, 1234567);
    // The prefs and the zero time scale are in place first, so the menu has to read the totals and
    // restore the clock by itself.
    MainMenuScript& m = OpenMenu();
    EXPECT_EQ(engine.time().timeScale(), 1.0);
    EXPECT_EQ(engine.display().sleepTimeout(), Display::kNeverSleep);
    Audio* music = SoundManager::GetMusicAudio(m.mmSound);
    // Stops the test here when no audio is found, since the next line dereferences the pointer.
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->playing);
    // A negative total is shown with its sign rather than clamped to 0, and the XP below has no
    // digit grouping.
    EXPECT_EQ(Coins(), "-40");
    EXPECT_EQ(XP(), "1234567");
    EXPECT_EQ(m.totalCoins, -40);
    EXPECT_TRUE(m.isMM);
    EXPECT_FALSE(m.isstore2MM);
}

TEST_F(MainMenuTest, FreshInstallShowsZeroesOpenSwitchesAndMediumGraphics) {
    OpenMenu();
    EXPECT_EQ(Coins(), "0");
    EXPECT_EQ(XP(), "0");
    Click("btn.Settings");
    EXPECT_TRUE(Active("soundPannel/btn.SoundOff"));  // the "on" look, whose press turns sound off
    EXPECT_FALSE(Active("soundPannel/btn.SoundOn"));
    EXPECT_TRUE(Active("musicPannel/btn.MusicOff"));
    EXPECT_FALSE(Active("musicPannel/btn.MusicOn"));
    EXPECT_TRUE(Interactable("btn.GraphicSettingButton.0"));
    // The button of the current choice is the disabled one, so with nothing stored the middle
    // choice, quality level 4, is in force.
    EXPECT_FALSE(Interactable("btn.GraphicSettingButton.1"));
    EXPECT_TRUE(Interactable("btn.GraphicSettingButton.2"));
    EXPECT_EQ(engine.quality().level(), 4);
}

// Opening the settings panel applies the stored switches again and shows their looks.
TEST_F(MainMenuTest, StoredSoundSettingsApplyWhenSettingsOpen) {
    engine.prefs().SetInt(PrefKeys::SoundVal, 0);
    engine.prefs().SetInt(PrefKeys::MusicVal, 0);
    OpenMenu();
    Click("btn.Settings");
    EXPECT_EQ(SoundManager::globalSoundsVolume(), 0.0f);
    // One stored sound value governs both the general sounds and the interface sounds; music has
    // its own key.
    EXPECT_EQ(SoundManager::globalUISoundsVolume(), 0.0f);
    EXPECT_EQ(SoundManager::globalMusicVolume(), 0.0f);
    EXPECT_TRUE(Active("btn.SoundOn"));
    EXPECT_FALSE(Active("btn.SoundOff"));
    EXPECT_TRUE(Active("btn.MusicOn"));
}

// Stored sound, music and graphics values, followed by the volumes and quality level they should
// produce.
struct StartCase {
    int sound, music, graphic;
    float soundVolume, musicVolume;
    int quality;
};

class StoredSettingsAtStartTest : public MenuTest, public ::testing::WithParamInterface<StartCase> {};

// A player who muted the game is not greeted by the menu's music at the next start.
TEST_P(StoredSettingsAtStartTest, ApplyBeforeTheMenuPlays) {
    const StartCase& c = GetParam();
    engine.prefs().SetInt(PrefKeys::SoundVal, c.sound);
    engine.prefs().SetInt(PrefKeys::MusicVal, c.music);
    engine.prefs().SetInt(PrefKeys::GraphicVal, c.graphic);
    // Runs before the menu opens, so the volumes are already right when its music starts. The
    // settings panel is never opened here, so its own applying of the switches can't account for
    // the result.
    ApplyStoredSettings(engine);
    OpenMenu();
    EXPECT_EQ(SoundManager::globalSoundsVolume(), c.soundVolume);
    EXPECT_EQ(SoundManager::globalUISoundsVolume(), c.soundVolume);
    EXPECT_EQ(SoundManager::globalMusicVolume(), c.musicVolume);
    EXPECT_EQ(engine.quality().level(), c.quality);
}

// Only a stored 0 mutes: the values 5 and -2 both give volume 1. Graphics values 0, 1 and 2 map to
// quality 3, 4 and 5, and the out-of-range 7 also gives 5.
INSTANTIATE_TEST_SUITE_P(Values, StoredSettingsAtStartTest,
                         ::testing::Values(StartCase{0, 0, 0, 0, 0, 3}, StartCase{1, 0, 1, 1, 0, 4},
                                           StartCase{0, 1, 7, 0, 1, 5},
                                           StartCase{5, -2, 2, 1, 1, 5}));  // unknown switches stay on

// The splash and the menu show one title: the game's display name.
TEST_F(MainMenuTest, TheSplashAndTheMenuShowOneTitle) {
    engine.LoadScene("Splash");
    Frames(1);
    // Copied into a string before the menu opens, so the text can still be compared once the
    // splash scene is gone.
    std::string splash = TextOf("gameName");
    OpenMenu();
    EXPECT_EQ(TextOf("_MMobject/title"), splash);
    EXPECT_EQ(splash, "PIZZA CAB");
}

TEST_F(MainMenuTest, UnknownStoredSwitchValueLeavesSwitchAndVolumeAlone) {
    engine.prefs().SetInt(PrefKeys::SoundVal, 5);
    OpenMenu();
    // 0.3 is neither the muted nor the full volume, so any write made by opening the panel would
    // show. It is set after the menu opens so that nothing done at opening can replace it.
    SoundManager::SetGlobalSoundsVolume(0.3f);
    Click("btn.Settings");
    EXPECT_EQ(SoundManager::globalSoundsVolume(), 0.3f);
    EXPECT_TRUE(Active("btn.SoundOff"));  // the look the scene started with
}

TEST_F(MainMenuTest, SwitchesSetVolumesLooksAndPrefs) {
    OpenMenu();
    Click("btn.Settings");
    // A button is named after what its press does, so pressing the off button mutes, hides it and
    // brings up its on counterpart.
    Click("btn.SoundOff");
    EXPECT_EQ(SoundManager::globalSoundsVolume(), 0.0f);
    EXPECT_EQ(SoundManager::globalUISoundsVolume(), 0.0f);
    EXPECT_EQ(Pref(PrefKeys::SoundVal), 0);
    EXPECT_TRUE(Active("btn.SoundOn"));
    EXPECT_FALSE(Active("btn.SoundOff"));
    Click("btn.MusicOff");
    EXPECT_EQ(SoundManager::globalMusicVolume(), 0.0f);
    EXPECT_EQ(Pref(PrefKeys::MusicVal), 0);
    // These buttons became visible only through the two presses above, so the switches must be
    // turned off before they can be turned on.
    Click("btn.SoundOn");
    Click("btn.MusicOn");
    EXPECT_EQ(SoundManager::globalSoundsVolume(), 1.0f);
    EXPECT_EQ(SoundManager::globalMusicVolume(), 1.0f);
    EXPECT_EQ(Pref(PrefKeys::SoundVal), 1);
    EXPECT_EQ(Pref(PrefKeys::MusicVal), 1);
    EXPECT_TRUE(Active("btn.MusicOff"));
}

// A stored graphics value, the button it should mark as chosen and the resulting quality level.
struct GraphicCase {
    int stored;
    int chosenButton;
    int quality;
};

class GraphicSettingTest : public MenuTest, public ::testing::WithParamInterface<GraphicCase> {};

TEST_P(GraphicSettingTest, StoredValueChoosesButtonAndQuality) {
    const GraphicCase& c = GetParam();
    engine.prefs().SetInt(PrefKeys::GraphicVal, c.stored);
    OpenMenu();
    Click("btn.Settings");
    for (int b = 0; b < 3; ++b) {
        // Exactly one of the three buttons is disabled, the chosen one; for a stored 0 that is
        // button 0, while 1 and 2 stay pressable.
        EXPECT_EQ(Interactable("btn.GraphicSettingButton." + std::to_string(b)), b != c.chosenButton) << "button " << b;
    }
    EXPECT_EQ(engine.quality().level(), c.quality);
}

// Values outside 0 to 2 fall to the last choice: both 7 and -1 select button 2 and quality 5.
INSTANTIATE_TEST_SUITE_P(Values, GraphicSettingTest,
                         ::testing::Values(GraphicCase{0, 0, 3}, GraphicCase{1, 1, 4}, GraphicCase{2, 2, 5},
                                           GraphicCase{7, 2, 5}, GraphicCase{-1, 2, 5}));

TEST_F(MainMenuTest, GraphicsButtonStoresAndAppliesAtOnce) {
    OpenMenu();
    Click("btn.Settings");
    // Button 1 is the chosen one on a fresh install, so this press has to move the disabled state
    // from 1 to 0 as well as store the value.
    Click("btn.GraphicSettingButton.0");
    EXPECT_EQ(Pref(PrefKeys::GraphicVal), 0);
    EXPECT_EQ(engine.quality().level(), 3);
    EXPECT_FALSE(Interactable("btn.GraphicSettingButton.0"));
    EXPECT_TRUE(Interactable("btn.GraphicSettingButton.1"));
}

// --- The back button and the panels ---

// One walk through the menu: after each press, exactly these of the menu's panels show. Back
// on the start screen asks before quitting.
TEST_F(MainMenuTest, EachPressShowsExactlyItsPanels) {
    const char* const panels[] = {"_MMobject", "_LSSobject", "selectionPannel", "settingsPannel",
                                  "watchVideoStore", "exitPannel", "headerPannel"};
    // The press that leads to a state and the full set of listed panels visible in it; a null
    // press stands for the state right after opening.
    struct Step {
        const char* press;
        std::set<std::string> shown;
    };
    // Each step starts from the state the previous one left, so steps can't be reordered or
    // removed alone. Two button names differ only in the case of one letter: BacktoMM is the
    // general back button and BackToMM belongs to the showroom.
    const Step walk[] = {
        {nullptr, {"_MMobject", "headerPannel"}},
        {"btn.PlayLevelSelection", {"_LSSobject", "headerPannel"}},
        {"btn.BacktoMM", {"_MMobject", "headerPannel"}},
        {"btn.CarSelection", {"selectionPannel", "headerPannel"}},
        {"btn.BackToMM", {"_MMobject", "headerPannel"}},  // the showroom's own button
        {"btn.BacktoMM", {"_MMobject", "headerPannel"}},  // a panel was open: no question yet
        {"btn.Settings", {"_MMobject", "settingsPannel", "headerPannel"}},
        {"btn.CloseSettings", {"_MMobject", "headerPannel"}},
        {"btn.BacktoMM", {"_MMobject", "headerPannel"}},
        {"btn.WatchVideoStore", {"_MMobject", "watchVideoStore", "headerPannel"}},
        {"btn.BacktoMM", {"selectionPannel", "headerPannel"}},  // leaving the store lands in the showroom
        {"btn.BacktoMM", {"_MMobject", "headerPannel"}},
        {"btn.BacktoMM", {"_MMobject", "exitPannel", "headerPannel"}},
        {"btn.OnExit.false", {"_MMobject", "headerPannel"}},
    };
    OpenMenu();
    for (const Step& step : walk) {
        SCOPED_TRACE(step.press ? step.press : "the first frame");
        if (step.press) Click(step.press);
        Frames(1);  // a panel's first frame (the showroom binds its buttons in it)
        // Hidden panels are checked too, so a panel left open by an earlier step fails the step
        // where it should have closed.
        for (const char* panel : panels) EXPECT_EQ(Active(panel), step.shown.contains(panel)) << panel;
    }
    // The walk opened the exit question once and answered no, which must not request a quit.
    EXPECT_FALSE(engine.application().quitRequested());
    Click("btn.BacktoMM");
    Click("btn.OnExit.true");
    EXPECT_TRUE(engine.application().quitRequested());
}

TEST_F(MainMenuTest, LeavingTheVideoStoreLandsInTheShowroom) {
    MainMenuScript& m = OpenMenu();
    Click("btn.WatchVideoStore");
    EXPECT_TRUE(Active("watchVideoStore"));
    // Both flags together mark the store as opened from the main menu; leaving it for the showroom
    // clears both.
    EXPECT_TRUE(m.isMM && m.isstore2MM);
    // The pack number is part of the node names and also the target of the counter, so pack 10
    // starts at "0/10".
    for (int pack : {1, 2, 3, 4, 5, 10}) {
        std::string n = std::to_string(pack);
        EXPECT_EQ(TextOf("watchVideo" + n), "0/" + n);
        EXPECT_TRUE(Interactable("btn.WatchVideoAd." + n));
    }
    Click("btn.BacktoMM");
    EXPECT_TRUE(Active("selectionPannel"));
    EXPECT_FALSE(Active("watchVideoStore"));
    EXPECT_FALSE(Active("_MMobject"));
    EXPECT_FALSE(m.isMM || m.isstore2MM);
    Click("btn.BacktoMM");
    EXPECT_TRUE(Active("_MMobject"));
}

// The store opens from the start screen whatever panel the player had open before, and Back
// always puts it away. From the store itself Back lands in the showroom; a panel opened over it
// (a script's click reaches the buttons under it) makes Back a return to the start screen, and
// the store goes with the rest.
TEST_F(MainMenuTest, BackPutsAwayTheVideoStoreOpenedFromTheMenu) {
    struct Case {
        const char* what;
        std::vector<const char*> before;  // pressed before the store opens
        std::vector<const char*> over;    // pressed while it is open
        std::set<std::string> shown;      // the panels that show after Back
    };
    const Case cases[] = {
        {"the menu's first screen", {}, {}, {"selectionPannel", "headerPannel"}},
        {"after the settings card was closed", {"btn.Settings", "btn.CloseSettings"}, {}, {"selectionPannel", "headerPannel"}},
        {"after the showroom's own back button", {"btn.CarSelection", "btn.BackToMM"}, {}, {"selectionPannel", "headerPannel"}},
        {"after Back from the mode selection", {"btn.PlayLevelSelection", "btn.BacktoMM"}, {}, {"selectionPannel", "headerPannel"}},
        {"with the settings opened over the store", {}, {"btn.Settings"}, {"_MMobject", "headerPannel"}},
        {"with the mode selection opened over the store", {}, {"btn.PlayLevelSelection"}, {"_MMobject", "headerPannel"}},
    };
    const char* const panels[] = {"_MMobject", "_LSSobject", "selectionPannel", "settingsPannel", "watchVideoStore", "exitPannel"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto Press = [this](const char* button) {
            Click(button);
            Frames(1);  // a panel's first frame (the showroom binds its buttons in it)
        };
        OpenMenu();
        for (const char* press : c.before) Press(press);
        Press("btn.WatchVideoStore");
        ASSERT_TRUE(Active("watchVideoStore"));
        for (const char* press : c.over) Press(press);
        Press("btn.BacktoMM");
        for (const char* panel : panels) EXPECT_EQ(Active(panel), c.shown.contains(panel)) << panel;
    }
}

// Engine settings to override and the pages that four menu buttons should then open.
struct LinkCase {
    // Serves as the suffix of the test name, so it must be unique and made of characters that a
    // test name accepts.
    const char* name;
    std::vector<std::pair<const char*, const char*>> settings;
    // What "More apps", "Rate us", "Privacy policy" and "Our games" open, in that order.
    std::vector<std::string> opened;
};

class StoreLinksTest : public ::testing::TestWithParam<LinkCase> {};

// On a desktop, where nothing takes a market:// link, "Rate us" opens the store's web page; a
// store app's link is used only when one is configured. The rating prompt after a level opens
// the same page. "More apps" and "Our games" follow their own settings.
TEST_P(StoreLinksTest, TheMenuOpensThePagesItsSettingsName) {
    EngineOptions options = SceneTest::Options();
    // Overrides go on top of the common test options, and all of them before the options are moved
    // into the engine.
    for (const auto& [key, value] : GetParam().settings) options.settings.Set(key, std::string(value));
    Engine engine(std::move(options));
    // Scenes have to be registered before one can be loaded by name.
    RegisterScenes(engine.scenes());
    engine.LoadScene("_MainMenu");
    engine.Frame(1.0 / 60);
    for (const char* button : {"btn.MoreApps", "btn.RateUs", "btn.PrivacyPolicy", "btn.btn_MoreGameClick"}) {
        engine.ForEachNode([&](SceneNode& node) {
            // Inactive nodes of the same name are skipped, so only a button the player could see
            // is pressed.
            if (node.name() == button && node.activeInHierarchy()) node.GetComponent<Button>()->Click();
        });
    }
    // Compares the whole list in press order, so a missing, extra or doubled page fails as well as
    // a wrong one.
    EXPECT_EQ(engine.urlOpener().opened(), GetParam().opened);
    // Entry 1 is the page of the second button pressed, "Rate us".
    EXPECT_EQ(GameConstants::_RateUs, GetParam().opened[1]);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, StoreLinksTest,
    ::testing::Values(
        LinkCase{"Defaults",
                 {},
                 {"https://play.google.com/store/apps/developer?id=pizzacab",
                  "https://play.google.com/store/apps/details?id=com.pizzacab.taxi", "https://pizzacab.games/privacy-policy",
                  "https://play.google.com/store/apps/developer?id=pizzacab"}},
        LinkCase{"AStoreAppLinkAndAPageOfOtherApps",
                 {{"storeAppLink", "market://details?id="},
                  {"storeAddress", "https://store.example"},
                  {"developerId", "acme"},
                  {"moreAppsUrl", "https://acme.example/apps"}},
                 {"https://acme.example/apps", "market://details?id=com.pizzacab.taxi", "https://pizzacab.games/privacy-policy",
                  "https://store.example/store/apps/developer?id=acme"}},
        LinkCase{"AnotherStoreAndPackage",
                 {{"storeAddress", "https://store.example"}, {"applicationId", "org.example.cab"}},
                 {"https://play.google.com/store/apps/developer?id=pizzacab",
                  "https://store.example/store/apps/details?id=org.example.cab", "https://pizzacab.games/privacy-policy",
                  "https://store.example/store/apps/developer?id=pizzacab"}},
        // Ids that would change the address as written: each page takes them percent-encoded,
        // as the promotion's icon takes a downloaded app id.
        LinkCase{"IdsThatAreEncoded",
                 {{"developerId", "acme & co/?id=evil#x"}, {"applicationId", "org.example.cab&id=other"}},
                 {"https://play.google.com/store/apps/developer?id=pizzacab",
                  "https://play.google.com/store/apps/details?id=org.example.cab%26id%3Dother", "https://pizzacab.games/privacy-policy",
                  "https://play.google.com/store/apps/developer?id=acme%20%26%20co%2F%3Fid%3Devil%23x"}},
        LinkCase{"AStoreAppLinkWithAnEncodedPackage",
                 {{"storeAppLink", "market://details?id="}, {"applicationId", "org.example.cab&id=other"}},
                 {"https://play.google.com/store/apps/developer?id=pizzacab", "market://details?id=org.example.cab%26id%3Dother",
                  "https://pizzacab.games/privacy-policy", "https://play.google.com/store/apps/developer?id=pizzacab"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuTest, QuickDriveStoresTheLevelAndKeepsTheMode) {
    OpenMenu();
    // Set after the menu has opened and before the press, so the final check shows that neither
    // the press nor the two scene loads replaced it.
    GameConstants::currentMode = 3;
    Click("btn.PlayLevel.1");
    EXPECT_EQ(Pref(PrefKeys::SelectedLevel), 1);
    // The level is already stored while the loading scene is still active; half a second later the
    // game scene has taken over.
    EXPECT_EQ(engine.activeScene()->name(), "LoadScreen");
    Seconds(0.5);
    EXPECT_EQ(engine.activeScene()->name(), "_GamePlay");
    EXPECT_EQ(GameConstants::currentMode, 3);
}

}  // namespace

namespace {

// The "Loading ad..." panel shows over a menu screen exactly when its opening may lead to an ad:
// with a network, at every opening but the run's first main menu; without one, never.
class AdLoadPanelTest : public SceneTest, public ::testing::WithParamInterface<const char*> {
protected:
    AdLoadPanelTest() : SceneTest(GetParam()) {}
    int Panels() {
        int shown = 0;
        engine.ForEachNode([&](SceneNode& n) { shown += n.name() == "AdsLoadPannel" && n.activeInHierarchy(); });
        return shown;
    }
    // Closes whatever ad the opening brought, once it can be closed.
    void CloseAnyAd() {
        Seconds(3.2);
        engine.ads().End(AdNetworks::Ending::Close);
        Frames(2);
    }
};

TEST_P(AdLoadPanelTest, ShowsAtTheOpeningsThatMayLeadToAnAd) {
    const bool online = std::string(GetParam()) == "online";
    engine.LoadScene("_MainMenu");
    Frames(1);
    EXPECT_EQ(Panels(), 0) << "the run's first main menu";
    Seconds(1.5);
    Click("btn.PlayLevelSelection");
    EXPECT_EQ(Panels(), online ? 1 : 0) << "the selection";
    Seconds(0.4);
    EXPECT_EQ(Panels(), 0) << "the panel removes itself";
    CloseAnyAd();
    Click("btn.BacktoMM");
    EXPECT_EQ(Panels(), online ? 1 : 0) << "the main menu again";
}

INSTANTIATE_TEST_SUITE_P(Reachability, AdLoadPanelTest, ::testing::Values("online", "offline"));

}  // namespace
