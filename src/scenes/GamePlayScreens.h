#pragma once

#include "scenes/TaxiFleet.h"

class AudioSystem;
class GamePlayScript;
class Image;
class SceneNode;
class Text;
class TimerScript;

// What the canvas holds that the rest of the scene wires to: the taxis, built before the canvas,
// take their parking indicator, blackout, fail reason and on-screen controls from here. Every
// field is set.
struct GamePlayScreens {
    Image* blackoutImg = nullptr;  // the fade to black between a level's phases
    Image* parkingImg = nullptr;   // fills while the taxi stands in a zone
    Text* failReason = nullptr;    // the level-fail screen's line that says why
    DrivingButtons drivingButtons; // the on-screen controls, which the cars read while held
};

// The game-play scene's canvas: the HUD (pause, coins, XP, timer, map, driving controls), the
// order panel and objective screen, the pause, level-end and rating screens, the licence awards,
// the phone-call window and the blackout. Assigns the controller's and the timer's screen fields
// and binds the buttons to the controller.
GamePlayScreens BuildGamePlayScreens(SceneNode& canvas, GamePlayScript& controller, TimerScript& timer, AudioSystem& audio);
