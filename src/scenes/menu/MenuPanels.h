#pragma once

class AudioSystem;
class CarSelectionScript;
class LevelSelectionHandler;
class MainMenuScript;
class SceneNode;

// The main menu's panels, each built onto the canvas and wired to its controller.
namespace menu {

void BuildStartScreen(SceneNode& canvas, MainMenuScript& menu);
void BuildSettings(SceneNode& canvas, MainMenuScript& menu);
void BuildVideoStore(SceneNode& canvas, MainMenuScript& menu);
void BuildHeader(SceneNode& canvas, MainMenuScript& menu);
void BuildExitQuestion(SceneNode& canvas, MainMenuScript& menu);
// The mode page, the mission strip and the test page; the handler sits on the panel's node.
LevelSelectionHandler& BuildLevelSelection(SceneNode& canvas, MainMenuScript& menu);
// The showroom's world (cars, turntables, viewpoints, camera) and its panel.
CarSelectionScript& BuildShowroom(SceneNode& root, SceneNode& canvas, MainMenuScript& menu);

}  // namespace menu
