#pragma once

struct SDL_Renderer;
class Engine;
namespace draw {
struct View;
}

// The arrow toward the nearest target while it lies off screen. It circles the taxi at a fixed
// distance, pointing the way, so that it never runs under the
// HUD: the pause button, the coin and XP panels, the map and the driving buttons all keep to the
// corners and the edges, well outside its ring. It also remembers where the target was on
// screen, for the map to step aside from it.
class TargetArrow {
public:
    // The ring's radius and the arrow's length, in reference pixels of the 1280 x 720 canvas.
    static constexpr float kRing = 150, kLength = 40, kHalfWidth = 20;

    // `w` x `h`: the view's pixels, whose middle is the view's centre.
    void Draw(SDL_Renderer* renderer, Engine& engine, const draw::View& view, float w, float h);
    // Where the nearest target was on screen when last drawn; false when there was none.
    bool Target(float& x, float& y) const;

private:
    bool hasTarget_ = false;
    float targetX_ = 0, targetY_ = 0;  // window pixels
};
