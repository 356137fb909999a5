#pragma once

#include <string>

#include "platform/Color.h"
#include "platform/Component.h"

// A coloured or sprite image. Its opacity multiplies the colour's and can fade over game time.
class Image : public Component {
public:
    Image() = default;
    explicit Image(Color color_, std::string sprite_ = {}) : color(color_), sprite(std::move(sprite_)) {}

    Color color;
    std::string sprite;      // a named picture the front end knows; empty draws the colour
    float fillAmount = 1;    // 0 to 1: how much of the image is drawn, filling from the left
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
