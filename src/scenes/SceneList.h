#pragma once

class SceneRegistry;
class Settings;

// The game's scenes in build order; the first is where the game starts.
void RegisterScenes(SceneRegistry& registry);

// The game's own settings and their compiled-in defaults (the platform declares its own).
void DeclareGameSettings(Settings& settings);
