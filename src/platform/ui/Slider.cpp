/*
 * Keeps a slider's value in range and reports its changes.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

void Slider::SetValue(float value) {
    // std::clamp needs ordered bounds, and minValue may be the larger.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    value = std::clamp(value, lo, hi);
    if (wholeNumbers) value = std::round(value);
    if (value == value_) return;
    value_ = value;
    // Walks a copy, so an action may add listeners.
    for (auto& action : std::vector(onValueChanged_)) action(value_);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}
