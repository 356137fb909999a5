#pragma once

struct SDL_Renderer;
class Engine;

// Draws the city map into a rectangle of the window: streets and blocks from their markers, the
// places, the player and the targets.
class MapPainter {
public:
    void Draw(SDL_Renderer* renderer, Engine& engine, float x, float y, float w, float h);
};
