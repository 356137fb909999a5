#pragma once

#include <memory>

struct SDL_Renderer;
class Camera;
class EffectsPainter;
class Engine;

// Draws the world as one camera sees it into a viewport of the window: every listed shape by
// layer, the shadows of what stands tall from quality 4 on, the figures' waving hands, the cars'
// tyre marks, smoke and sparks, and (for the main view) an arrow at the edge toward the nearest
// target off screen.
class WorldPainter {
public:
    struct Viewport {
        float x, y, w, h;  // pixels of the window
    };

    WorldPainter();
    ~WorldPainter();

    void Draw(SDL_Renderer* renderer, Engine& engine, const Camera& camera, Viewport viewport, bool arrow, int frame);

private:
    std::unique_ptr<EffectsPainter> effects_;  // tyre marks, smoke and sparks, drawn between the layers
};
