#pragma once

class Engine;
struct UiWidget;

// Whether the on-screen driving buttons are drawn. They are for touch: they show from the start
// and whenever the player taps or touches the window, and hide once the player has driven for a
// few seconds with the keyboard or a gamepad, so that they do not cover a quarter of the view on
// a desktop. The "touchControls" setting "always" keeps them on. Hidden buttons still take taps:
// the first touch shows them and presses what it lands on.
class TouchControls {
public:
    static constexpr double kHideAfterSeconds = 3;  // of driving by keys or pad, unscaled time

    explicit TouchControls(bool always = false) : always_(always) {}

    // A tap or a touch on the window.
    void Touched();
    // Each frame (the input step): counts the frame's unscaled time while a driving key, stick or
    // trigger is held and the driving controls can be reached.
    void Count(Engine& engine);
    bool shown() const { return always_ || drivenByKeys_ < kHideAfterSeconds; }
    // A driving button, or the caption on one.
    static bool IsDrivingButton(const UiWidget& widget);

private:
    bool always_;
    double drivenByKeys_ = 0;  // seconds since the last touch
};
