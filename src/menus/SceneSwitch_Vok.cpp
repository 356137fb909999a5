#include "menus/SceneSwitch_Vok.h"

#include "platform/LoadingScreen.h"

void SceneSwitch_Vok::Start() {
    // A wait never ends in the frame it began, so no wait at all means now.
    if (time <= 0) {
        Switch();
        return;
    }
    StartRoutine(SwitchLater(), "Switch");
}

void SceneSwitch_Vok::Switch() { LoadingScreen::Load("_MainMenu", false, "LoadScreen"); }

TimedRoutine SceneSwitch_Vok::SwitchLater() {
    co_await WaitSeconds(time);
    Switch();
}
