#pragma once

#include <string>

#include "game/GameMode.h"
#include "platform/Component.h"
#include "platform/TimeStops.h"

class SceneNode;
class Text;

// The first time a mode is played, a card says what to do and how to drive. While it shows, game
// time stands still (no countdown runs, no car moves, a mission's call waits to ring): the card
// holds one of the engine's time stops and leaves the rules' time scale alone, so a pause, a
// pause-screen ad or a level end that comes while it shows keeps its own scale once the card
// goes. Any key, pad button or tap dismisses it, and the prefs remember that this mode's hint was
// read, so it never shows again.
class ModeHint : public Component {
public:
    struct Hint {
        const char* prefKey;
        const char* title;
        const char* body;
    };
    // What each mode's card says, and the pref that remembers it was read.
    static Hint For(GameMode mode);

    // On the level's first frame, after the controller has set the time running.
    void Start() override;
    // Watches for the key, button or tap that dismisses the card.
    void Update() override;

    void Show(GameMode mode);
    void DismissHint();
    // The card shows exactly while it holds its stop of game time.
    bool showing() const { return stop_.held(); }

    SceneNode* card = nullptr;  // the modal card, switched off while no hint shows
    Text* title = nullptr;
    Text* body = nullptr;

private:
    bool openedThisFrame_ = false;  // the press that started the level must not dismiss it
    TimeStops::Stop stop_;  // held while the card shows; released with the component
    std::string prefKey_;
};
