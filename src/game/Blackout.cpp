/*
 * Holds a black image opaque, then fades it out and deactivates its node.
 */
#include "game/Blackout.h"

#include "platform/Engine.h"
#include "platform/ui/Image.h"

void Blackout::Awake() { blackImg = GetComponent<Image>(); }

void Blackout::OnEnable() {
    if (!blackImg) return;
    blackImg->node().SetActive(true);
    blackImg->SetOpacity(1);  // the last fade left it clear
    StartRoutine(Fade(), "Fade");
}

TimedRoutine Blackout::Fade() {
    co_await WaitSeconds(2);
    blackImg->FadeTo(0, 2);
    // Outlasts the 2 s fade by a second, so the node goes only once clear.
    co_await WaitSeconds(3);
    blackImg->node().SetActive(false);
}
