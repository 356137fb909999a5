#include <optional>
#include <string>

#include "MenuFixture.h"
#include "game/PrefKeys.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiRect.h"
#include "scenes/SceneList.h"
#include "sound/SoundManager.h"
#include "support/TempDir.h"

namespace {

class SettingsCardTest : public MenuTest {
protected:
    void Tap(const char* key) {
        engine.input().TapKey(key);
        Frames(1);
    }
    std::string Highlighted() {
        Button* b = engine.playerInput().highlighted();
        return b ? b->node().name() : "";
    }
};

// The volume sliders: the keys' highlight reaches one with Right from its switch and Left and
// Right then move it by tenths; a tap along the other sets it where it lands. Each stores its
// share and the switches' volumes are that share of full, nothing while off.
TEST_F(SettingsCardTest, TheVolumeSlidersMoveByKeysAndPointerAndScaleTheSwitchesVolumes) {
    OpenMenu();
    Click("btn.Settings");
    Tap("Down");  // the highlight shows on the sound switch, as the card's first button
    Tap("Up");
    ASSERT_EQ(Highlighted(), "btn.SoundOff");
    Tap("Right");
    ASSERT_EQ(Highlighted(), "effectsVolumeSlider");
    for (int i = 0; i < 3; ++i) Tap("Left");
    EXPECT_EQ(Highlighted(), "effectsVolumeSlider") << "Left moved the slider, not the highlight";
    EXPECT_EQ(Pref(PrefKeys::EffectsVolume), 70);
    EXPECT_EQ(TextOf("effectsVolumeSliderValue"), "70%");
    EXPECT_FLOAT_EQ(SoundManager::globalSoundsVolume(), 0.7f);
    EXPECT_FLOAT_EQ(SoundManager::globalUISoundsVolume(), 0.7f);
    EXPECT_EQ(SoundManager::globalMusicVolume(), 1.0f) << "the music has a slider of its own";
    Click("btn.SoundOff");
    EXPECT_EQ(SoundManager::globalSoundsVolume(), 0.0f);
    Click("btn.SoundOn");
    EXPECT_FLOAT_EQ(SoundManager::globalSoundsVolume(), 0.7f);

    CanvasRect music = UiRect::RectOf(Node("musicVolumeSlider"));
    engine.input().PointerTap({music.min.x + music.size.x * 0.25f, music.center().y});
    Frames(1);
    EXPECT_EQ(Pref(PrefKeys::MusicVolume), 25);
    EXPECT_FLOAT_EQ(SoundManager::globalMusicVolume(), 0.25f);
}

// The fullscreen switch shows the display's state each time the settings open (F11 may have
// changed it meanwhile) and sets it.
TEST_F(SettingsCardTest, TheFullscreenSwitchShowsAndSetsTheDisplaysState) {
    OpenMenu();
    Click("btn.Settings");
    EXPECT_TRUE(Active("btn.FullscreenOn")) << "the off look, whose press turns it on";
    Click("btn.FullscreenOn");
    EXPECT_TRUE(engine.display().fullscreen());
    EXPECT_TRUE(Active("btn.FullscreenOff"));
    Click("btn.CloseSettings");
    engine.display().SetFullscreen(false);  // F11 in the window
    Click("btn.Settings");
    EXPECT_TRUE(Active("btn.FullscreenOn"));
    EXPECT_FALSE(Active("btn.FullscreenOff"));
}

// What the player set on the cards holds at the next start: the volumes before the menu plays,
// and the keys, from the data directory. (Fullscreen is the window's, kept in window.json with
// its size: the window tests cover it.)
TEST(SettingsAtStartTest, TheCardsChoicesHoldAtTheNextStart) {
    TempDir temp;
    auto Start = [&temp] {
        EngineOptions options = SceneTest::Options();
        options.dataDirectory = temp.path().string();
        return options;
    };
    {
        Engine engine(Start());
        RegisterScenes(engine.scenes());
        ApplyStoredSettings(engine);
        ASSERT_TRUE(engine.LoadScene("_MainMenu"));
        engine.Frame(1.0 / 60);
        engine.Find("Canvas/_MMobject/btn.Settings")->GetComponent<Button>()->Click();
        engine.Find("Canvas/settingsPannel/settingsCard/effectsVolumeSlider")->GetComponent<Slider>()->SetValue(40);
        engine.Find("Canvas/settingsPannel/settingsCard/musicPannel/btn.MusicOff")->GetComponent<Button>()->Click();
        engine.Find("Canvas/settingsPannel/settingsCard/btn.ShowControls")->GetComponent<Button>()->Click();
        engine.Find("Canvas/controlsCard/controlsPanel/binding.accelerate/btn.Rebind.accelerate.0")->GetComponent<Button>()->Click();
        engine.input().TapKey("I");
        engine.Frame(1.0 / 60);
    }
    SoundManager::SetGlobalSoundsVolume(1);
    Engine engine(Start());
    ApplyStoredSettings(engine);
    EXPECT_FLOAT_EQ(SoundManager::globalSoundsVolume(), 0.4f);
    EXPECT_FLOAT_EQ(SoundManager::globalUISoundsVolume(), 0.4f);
    EXPECT_EQ(SoundManager::globalMusicVolume(), 0.0f);
    EXPECT_EQ(engine.playerInput().bindings().Of(DrivingAction::Accelerate)[0], "I");
}

}  // namespace
