#pragma once

#include <cstdint>
#include <vector>

#include "frontend/detail/Draw.h"

class Shape;

// The still ground of the main view (the backdrop, pavements, lawns, roads and their markings)
// kept in a texture while the view and everything on that ground stay as they were, so that a
// frame of a standing camera copies it instead of filling a few thousand triangles again. The
// layer is keyed by the view (its middle, heading and scale), the viewport, the quality level and
// every shape on it (where it stands, its size, colour and picture), so a change to any of them
// draws the ground afresh in that very frame. A view that changed since the frame before is drawn
// straight, with no texture in between: a moving camera pays nothing for the layer.
class StillLayer {
public:
    enum class Step {
        Straight,  // draw the ground to the window as ever
        Record,    // draw the ground now, into the layer (between BeginRecord and EndRecord)
        Copied,    // the layer was copied to the window: skip the ground
    };

    ~StillLayer();
    // A number standing for everything the ground's pixels depend on.
    static std::uint64_t KeyOf(const draw::View& view, float width, float height, int quality, const std::vector<const Shape*>& ground);
    // What to do this frame for a viewport at the window's top left; Record has made the layer
    // the renderer's target, cleared to the backdrop.
    Step Begin(SDL_Renderer* renderer, std::uint64_t key, int width, int height);
    // Ends a recording and copies the layer to the window; `complete` false (a picture was not
    // painted yet) draws the ground again next frame.
    void EndRecord(SDL_Renderer* renderer, bool complete);

private:
    void Copy(SDL_Renderer* renderer);

    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    std::uint64_t lastKey_ = 0;   // the frame before's
    std::uint64_t heldKey_ = 0;   // what the texture holds
    bool held_ = false;
};
