#pragma once

#include <memory>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Sprite.h"

// A coloured or sprite image. Its opacity multiplies the colour's and can fade over game time.
// A sprite is drawn scaled to the rect and tinted by the colour: white shows it as it is.
class Image : public Component {
public:
    Image() = default;
    explicit Image(Color color_, std::shared_ptr<const Sprite> sprite_ = nullptr) : color(color_), sprite(std::move(sprite_)) {}

    Color color;
    std::shared_ptr<const Sprite> sprite;  // the picture shown; null draws the plain colour
    float fillAmount = 1;    // 0 to 1: how much of the image is drawn, filling from the left
    // Drawn under the whole rect when not clear, so that a partial fill reads as a bar on its
    // track (the parking indicator), not as a rectangle that grows out of nothing.
    Color track{0, 0, 0, 0};
    bool enabled = true;     // drawn
    bool raycastTarget = true;  // takes pointer taps, so nothing beneath it is clicked

    float opacity() const { return opacity_; }
    void SetOpacity(float opacity);
    // Fades the opacity to `target` over `seconds` of game time. On an inactive node, or with no
    // time to take, the opacity is set at once.
    void FadeTo(float target, double seconds);

private:
    TimedRoutine Fade(float from, float target, double seconds);
    float opacity_ = 1;
};
