/*
 * Starts two loads of BigScene that differ in flag and loading screen.
 */
#include "menus/Example.h"

#include "platform/LoadingScreen.h"

void Example::Loadlevel() { LoadingScreen::Load("BigScene", false, "LoadScreen"); }

void Example::Loadlevel2() { LoadingScreen::Load("BigScene", true, "LoadScreenPressToContinue"); }
