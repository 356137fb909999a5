#include "menus/PressAnyKeyToContinue.h"

#include "platform/Engine.h"
#include "platform/LoadingScreen.h"
#include "platform/ui/Text.h"

void PressAnyKeyToContinue::Start() {
    text = GetComponent<Text>();
    if (text) text->enabled = false;
    // The loading service forgets its subscribers when the load ends, but this label may be gone
    // before that (a new load replaced its scene): the call must find it or nothing.
    WeakRef<PressAnyKeyToContinue> self(this);
    LoadingScreen::WaitingForActivation([self] {
        if (PressAnyKeyToContinue* label = self.get()) label->Ready();
    });
}

void PressAnyKeyToContinue::Ready() {
    if (text) text->enabled = true;
    sceneIsReady = true;
}

void PressAnyKeyToContinue::Update() {
    if (sceneIsReady && engine().input().anyKeyDown()) LoadingScreen::Activate();
}
