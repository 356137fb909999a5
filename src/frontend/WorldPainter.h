#pragma once

struct SDL_Renderer;
class Camera;
class Engine;

// Draws the world as one camera sees it into a viewport of the window: every listed shape by
// layer, the shadows of what stands tall from quality 4 on, the figures' waving hands, and (for
// the main view) an arrow at the edge toward the nearest target off screen.
class WorldPainter {
public:
    struct Viewport {
        float x, y, w, h;  // pixels of the window
    };

    void Draw(SDL_Renderer* renderer, Engine& engine, const Camera& camera, Viewport viewport, bool arrow, int frame);
};
