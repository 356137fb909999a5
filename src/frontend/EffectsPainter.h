#pragma once

#include "frontend/detail/Draw.h"

struct SDL_Renderer;
class Engine;

// Draws what the cars leave behind, read from the platform's Effects: the tyre marks on the
// road (under the cars), and the tyre smoke and crash sparks in the air (over them). Each fades
// with its age in game time; what has faded away costs nothing.
class EffectsPainter {
public:
    void DrawMarks(SDL_Renderer* renderer, const Engine& engine, const draw::View& view);
    void DrawAir(SDL_Renderer* renderer, const Engine& engine, const draw::View& view);

private:
    std::vector<SDL_Vertex> vertices_;  // kept between frames, so a frame allocates nothing
};
