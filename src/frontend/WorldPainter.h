#pragma once

#include <memory>

#include "frontend/DrawClock.h"
#include "frontend/TargetArrow.h"

struct SDL_Renderer;
class ArtPainter;
namespace draw {
class GeometryBatch;
struct View;
}
class Camera;
class EffectsPainter;
class StillLayer;
class Engine;

// Draws the world as one camera sees it into a viewport of the window: every listed shape by
// layer (those that depict something as their pictures), soft shadows under cars, figures and
// trees from quality 3 on, the shadows of what stands tall from quality 4 on, the cars' tyre
// marks, smoke and sparks, and (for the main view) the arrow toward the nearest target off screen.
class WorldPainter {
public:
    struct Viewport {
        float x, y, w, h;  // pixels of the window
    };

    WorldPainter();
    // Frees the textures it made: destroy it before the renderer that made them.
    ~WorldPainter();
    void Draw(SDL_Renderer* renderer, Engine& engine, const Camera& camera, Viewport viewport, bool arrow, const DrawClock& clock);
    // How the camera maps the ground into the viewport as Draw shows it: where a point of the
    // world lands in the window.
    static draw::View ViewOf(const Camera& camera, Viewport viewport);
    // The main view's arrow toward the nearest target, and where that target was on screen.
    const TargetArrow& targetArrow() const { return targetArrow_; }

private:
    std::unique_ptr<ArtPainter> art_;  // the pictures and the textures they are painted into
    std::unique_ptr<draw::GeometryBatch> batch_;
    int lastFrame_ = -1;
    TargetArrow targetArrow_;
    std::unique_ptr<EffectsPainter> effects_;  // tyre marks, smoke and sparks, drawn between the layers
    std::unique_ptr<StillLayer> still_;        // the main view's ground while it stands
};
