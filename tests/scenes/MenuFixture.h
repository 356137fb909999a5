#pragma once

#include "SceneFixture.h"
#include "menus/MainMenuScript.h"

// The real main menu, loaded and through its first frame.
class MenuTest : public SceneTest {
protected:
    MainMenuScript& OpenMenu() {
        engine.LoadScene("_MainMenu");
        Frames(1);
        return menu();
    }
    MainMenuScript& menu() { return *MainMenuScript::_instance; }
    std::string Coins() { return TextOf("_COINSobject/#0"); }
    std::string XP() { return TextOf("_XPobject/#0"); }
};
