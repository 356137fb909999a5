#pragma once

// What a button means to the player, so that a key, a pad button or the window can press it
// without knowing how a scene builder named it. A scene builder gives each button that a key
// stands for its role; every other button keeps None. The frame's input step decides which roles
// a key tries and in what order (PlayerInput).
enum class ButtonRole {
    None,
    SkipAd,            // ends a video ad early, without its reward
    CloseAd,           // closes an ad once it may be closed
    CloseCard,         // closes a card laid over a screen (the controls card), leaving the screen
    DismissHint,       // puts away the first-time hint of a mode and starts the level
    Resume,            // leaves the pause screen
    Pause,             // pauses play
    Decline,           // answers no to a question (stay rather than quit)
    Back,              // returns from a menu panel to the one before it
    Acknowledge,       // the OK of a screen that holds play until it is read (the objective)
    AcknowledgeCall,   // the OK under a phone call that ends it
    CloseNotice,       // the OK of a notice shown over running play (an order)
    SteerLeft,         // the driving controls: held, they drive the taxi
    SteerRight,
    Accelerate,
    Brake,
};
