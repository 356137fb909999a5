#pragma once

#include "platform/Component.h"

class SceneNode;
class Text;

// A short line on the canvas, "Cannot open the link: <why>", shown for a few seconds each time a
// link the player pressed (Rate us, Our games, the privacy policy, a promoted game) could not be
// handed to the system, as when xdg-open is not installed: without it the button would seem to
// do nothing. The opener logs the whole reason. It sits on a node that stays active, so it keeps
// watching while the line is off.
class LinkProblemNotice : public Component {
public:
    static constexpr const char* kPrefix = "Cannot open the link: ";
    // Seconds of unscaled time the line stays: links are pressed on paused cards too.
    static constexpr double kShowSeconds = 5;

    void Start() override;
    void Update() override;

    SceneNode* line = nullptr;  // switched on while the line shows
    Text* label = nullptr;

private:
    int seen_ = 0;          // the opener's failures when it last looked
    double hideAt_ = -1;    // unscaled time at which the line goes; negative while it is off
};
