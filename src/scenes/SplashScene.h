#pragma once

class Scene;

// The splash: the game's name for a few seconds, then the main menu. It also holds the
// component that survives every load to pay out rewarded videos.
void BuildSplashScene(Scene& scene);
