#pragma once

#include <cstdint>

#include "platform/FrameTimes.h"

struct SDL_Renderer;
struct SDL_Texture;
struct _TTF_Font;

// The frame times of the last second at the bottom of the window, between the driving buttons
// (F3): frames a second, the worst frame, and the mean frame's split between simulation,
// drawing and showing. Its text is made once a second, when the figures change; hidden, it
// costs nothing.
class FrameTimesOverlay {
public:
    ~FrameTimesOverlay();  // before the renderer goes, while TTF still runs

    // Over everything else drawn this frame, in window pixels of a window `width` by `height`.
    void Draw(SDL_Renderer* renderer, const FrameTimes::Summary& summary, int width, int height);

private:
    _TTF_Font* font_ = nullptr;
    bool fontTried_ = false;
    SDL_Texture* text_ = nullptr;
    int w_ = 0, h_ = 0;
    std::uint64_t serial_ = ~std::uint64_t{0};  // of the summary the text shows
};
