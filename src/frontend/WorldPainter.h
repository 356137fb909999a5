#pragma once

#include "frontend/TargetArrow.h"

struct SDL_Renderer;
class Camera;
class Engine;

// Draws the world as one camera sees it into a viewport of the window: every listed shape by
// layer, the shadows of what stands tall from quality 4 on, the figures' waving hands, and (for
// the main view) the arrow toward the nearest target off screen.
class WorldPainter {
public:
    struct Viewport {
        float x, y, w, h;  // pixels of the window
    };

    void Draw(SDL_Renderer* renderer, Engine& engine, const Camera& camera, Viewport viewport, bool arrow, int frame);
    // The main view's arrow toward the nearest target, and where that target was on screen.
    const TargetArrow& targetArrow() const { return targetArrow_; }

private:
    TargetArrow targetArrow_;
};
