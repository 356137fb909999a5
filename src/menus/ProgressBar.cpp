/*
 * Looks up its slider once, then copies the load's progress into it every frame.
 */
#include "menus/ProgressBar.h"

#include "platform/LoadingScreen.h"
#include "platform/SceneNode.h"
#include "platform/ui/Slider.h"

void ProgressBar::Start() { slider = GetComponent<Slider>(); }

void ProgressBar::Update() {
    if (slider) slider->SetValue(static_cast<float>(LoadingScreen::Progress()));
}
