#pragma once

#include <functional>
#include <vector>

#include "platform/Component.h"

// A slider between minValue and maxValue. One that the player moves carries a Button on its node
// as well: a tap or a drag along it sets the value under the pointer (UiSystem), and the keys'
// highlight stands on it, Left and Right moving it (PlayerInput).
class Slider : public Component {
public:
    Slider() = default;
    Slider(float min, float max, float value) : minValue(min), maxValue(max) { SetValue(value); }

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    // Whether a handle is drawn at the value: a progress bar, which no one drags, has none.
    bool handle = true;

    float value() const { return value_; }
    // Clamps (and rounds, for whole numbers) and calls the change actions when the value changes.
    void SetValue(float value);
    // The value's place between min and max, 0 to 1.
    float normalizedValue() const;
    // Sets the value at that place between min and max (0 to 1).
    void SetNormalizedValue(float place) { SetValue(minValue + (maxValue - minValue) * place); }
    void AddListener(std::function<void(float)> action) { onValueChanged_.push_back(std::move(action)); }

private:
    float value_ = 0;
    std::vector<std::function<void(float)>> onValueChanged_;
};
