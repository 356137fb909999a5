#pragma once

class Scene;

// The engine's own demo: a clock that a routine ticks, a counter kept in the prefs, a panel to
// show and hide, a reload through the loading screen and a quit button. Automation scripts in
// tests/e2e play it.
void BuildDemoScene(Scene& scene);
