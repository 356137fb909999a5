/*
 * Holds a label's words and look as plain fields, with no drawing code of its own.
 */
#pragma once

#include <string>

#include "platform/Color.h"
#include "platform/Component.h"

// A text label.
class Text : public Component {
public:
    enum class Align { Left, Center, Right };

    Text() = default;
    // Alignment and enabled keep their defaults: centred and drawn.
    explicit Text(std::string text_, int fontSize_ = 28, Color color_ = {}) : text(std::move(text_)), fontSize(fontSize_), color(color_) {}

    std::string text;
    int fontSize = 28;  // reference pixels
    Color color;
    Align alignment = Align::Center;
    bool enabled = true;  // drawn
};
