/*
 * Draws the frame-time summary centred at the bottom of the window on a translucent box. The text
 * is rendered anew only when the summary's serial changes; frames in between reuse the kept
 * texture and its size.
 */
#include "frontend/FrameTimesOverlay.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>

#include "frontend/detail/Draw.h"

namespace {

constexpr int kFontSize = 15;  // pixels
constexpr int kMargin = 8;     // pixels from the window's edges and round the text

}  // namespace

FrameTimesOverlay::~FrameTimesOverlay() {
    // Must run before the renderer is destroyed and before TTF_Quit.
    if (text_) SDL_DestroyTexture(text_);
    if (font_) TTF_CloseFont(font_);
}

void FrameTimesOverlay::Draw(SDL_Renderer* renderer, const FrameTimes::Summary& summary, int width, int height) {
    if (summary.serial != serial_) {
        serial_ = summary.serial;
        if (text_) SDL_DestroyTexture(text_);
        // Cleared at once, so that a failed render below leaves nothing to draw, not a freed
        // texture.
        text_ = nullptr;
        if (!fontTried_) {
            // Set whatever the outcome: a font that cannot be opened is not tried again at each
            // new summary.
            fontTried_ = true;
            font_ = TTF_OpenFont(draw::FontPath(), kFontSize);
        }
        char line[160];
        if (summary.framesPerSecond > 0) {
            std::snprintf(line, sizeof line, "%.0f fps   worst frame %.1f ms\nsimulation %.2f   drawing %.2f   showing %.2f ms",
                          summary.framesPerSecond, summary.worstMs, summary.simulationMs, summary.drawingMs, summary.showingMs);
        } else {
            std::snprintf(line, sizeof line, "frame times: measuring...");
        }
        // A wrap width of 0 breaks lines only at the newline.
        SDL_Surface* surface = font_ ? TTF_RenderUTF8_Blended_Wrapped(font_, line, SDL_Color{255, 255, 255, 255}, 0) : nullptr;
        if (surface) {
            text_ = SDL_CreateTextureFromSurface(renderer, surface);
            w_ = surface->w;
            h_ = surface->h;
            SDL_FreeSurface(surface);
        }
    }
    if (!text_) return;
    float x = static_cast<float>((width - w_) / 2), y = static_cast<float>(height - h_ - kMargin);
    // Half the margin goes above and below: text 36 high in a 720 window starts at 676, its box
    // spans 672 to 716.
    draw::FillRect(renderer, x - kMargin, y - kMargin / 2.0f, w_ + 2.0f * kMargin, h_ + static_cast<float>(kMargin), SDL_Color{0, 0, 0, 170});
    SDL_FRect at{x, y, static_cast<float>(w_), static_cast<float>(h_)};
    SDL_RenderCopyF(renderer, text_, nullptr, &at);
}
