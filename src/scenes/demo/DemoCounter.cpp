/*
 * Keeps the points in the prefs store instead of in a field, so waking and adding a point both
 * start from the stored value, or from 0 when there is none. The other methods pass a button press
 * straight on to the panel, the clock, the loading screen or the application.
 */
#include "scenes/demo/DemoCounter.h"

#include "platform/Engine.h"
#include "platform/ui/Text.h"

namespace {

constexpr const char* kPointsKey = "DemoPoints";

}  // namespace

void DemoCounter::Awake() { pointsText->text = "Points: " + std::to_string(engine().prefs().GetInt(kPointsKey, 0)); }

void DemoCounter::AddPoint() {
    PrefsStore& prefs = engine().prefs();
    int points = prefs.GetInt(kPointsKey, 0);
    // At INT32_MAX the count stays where it is, because one more would overflow a signed int.
    if (points < INT32_MAX) ++points;
    prefs.SetInt(kPointsKey, points);
    pointsText->text = "Points: " + std::to_string(points);
    engine().log().Info("Demo: points now " + std::to_string(points));
}

void DemoCounter::TogglePanel() { panel->SetActive(!panel->activeSelf()); }

void DemoCounter::Pause(bool paused) { engine().time().SetTimeScale(paused ? Time::kPaused : 1.0); }

void DemoCounter::Reload() { LoadingScreen::Load("Demo", false, "LoadScreen"); }

void DemoCounter::Quit() { engine().application().Quit(); }
