#pragma once

class Engine;
class SceneRegistry;
class Settings;

// The game's scenes in build order; the first is where the game starts.
void RegisterScenes(SceneRegistry& registry);

// The game's own settings and their compiled-in defaults (the platform declares its own).
void DeclareGameSettings(Settings& settings);

// Applies the player's stored sound, music and graphics choices; called once as the game starts.
void ApplyStoredSettings(Engine& engine);
