#pragma once

class AudioSystem;
class Button;
class CarSelectionScript;
class LevelSelectionHandler;
class MainMenuScript;
class SceneNode;
class WatchVideoStore;

// The main menu's panels, each built onto the canvas and wired to its controller.
namespace menu {

// What each builder made, for the scene builder to wire across panels. Every field is set.
struct StartScreen {
    SceneNode* screen = nullptr;  // _MMobject
};
struct SettingsPanel {
    SceneNode* panel = nullptr;     // settingsPannel
    Button* showControls = nullptr; // opens the controls card, which is built after every panel
};
struct VideoStorePanel {
    SceneNode* panel = nullptr;  // watchVideoStore
    WatchVideoStore* store = nullptr;
};
struct Header {
    SceneNode* panel = nullptr;  // headerPannel
    Button* back = nullptr;      // btn.BacktoMM
};
struct ExitQuestion {
    SceneNode* panel = nullptr;  // exitPannel
    Button* quit = nullptr;      // btn.OnExit.true
    Button* stay = nullptr;      // btn.OnExit.false
};

StartScreen BuildStartScreen(SceneNode& canvas, MainMenuScript& menu);
SettingsPanel BuildSettings(SceneNode& canvas, MainMenuScript& menu);
VideoStorePanel BuildVideoStore(SceneNode& canvas, MainMenuScript& menu);
Header BuildHeader(SceneNode& canvas, MainMenuScript& menu);
ExitQuestion BuildExitQuestion(SceneNode& canvas, MainMenuScript& menu);
// The mode page, the mission strip and the test page; the handler sits on the panel's node.
LevelSelectionHandler& BuildLevelSelection(SceneNode& canvas, MainMenuScript& menu);
// The showroom's world (cars, turntables, viewpoints, camera) and its panel.
CarSelectionScript& BuildShowroom(SceneNode& root, SceneNode& canvas, MainMenuScript& menu);

}  // namespace menu
