#pragma once

class AudioSystem;
class GamePlayScript;
class SceneNode;

// The game-play scene's canvas: the HUD (pause, coins, XP, timer, map, driving controls), the
// order panel and objective screen, the pause, level-end and rating screens, the licence awards,
// the phone-call window and the blackout. Assigns the controller's screen fields and binds the
// buttons to it.
void BuildGamePlayScreens(SceneNode& canvas, GamePlayScript& controller, AudioSystem& audio);
