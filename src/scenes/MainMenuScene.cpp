#include "scenes/MainMenuScene.h"

#include "menus/MainMenuScript.h"
#include "platform/AudioSystem.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"
#include "scenes/detail/ControlsCard.h"
#include "scenes/detail/SaveNoticeLine.h"
#include "scenes/menu/MenuPanels.h"

void BuildMainMenuScene(Scene& scene) {
    SceneNode& root = scene.root();
    AudioSystem& audio = root.engine().audio();

    SceneNode& controller = root.AddChild("MainMenu");
    MainMenuScript& menu = controller.AddComponent<MainMenuScript>();
    menu.mmSound = audio.LoadClip("sounds/menu_music.ogg");
    menu.buttonClick = audio.LoadClip("sounds/button_click.ogg");

    // Later siblings draw on top and take the taps first: the panels, the header over them, and
    // the exit question over them, and the controls card over everything.
    SceneNode& canvas = root.AddChild("Canvas");
    canvas.AddComponent<Canvas>();
    menu::BuildStartScreen(canvas, menu);
    menu::BuildLevelSelection(canvas, menu);
    menu::BuildShowroom(root, canvas, menu);
    menu::SettingsPanel settings = menu::BuildSettings(canvas, menu);
    menu::BuildVideoStore(canvas, menu);
    menu::BuildHeader(canvas, menu);
    menu::BuildExitQuestion(canvas, menu);
    SceneNode& controlsCard = BuildControlsCard(canvas);  // opened from the settings, over the header too
    settings.showControls->AddListener([&controlsCard] { controlsCard.SetActive(true); });
    // Over everything at the bottom edge, while progress cannot be saved.
    BuildSaveNoticeLine(canvas, {{0.5f, 1}, {0, -24}, {1000, 32}}, 20);
    // Between the menu and the row of links, for a few seconds, when a link could not be opened.
    BuildLinkNoticeLine(canvas, {{0.5f, 1}, {0, -175}, {760, 34}}, 18);
}
