/*
 * Moves a menu highlight by scoring button centres against the pressed direction, and clicks the
 * highlighted button on request. Nothing is cached but the highlight itself: moving and pressing
 * both go through Current, which tests the held button afresh and drops it once it cannot be
 * pressed or the driving controls show.
 */
#include "frontend/MenuFocus.h"

#include <cmath>
#include <limits>
#include <vector>

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"

namespace {

constexpr Vec2 kScreenCentre{640, 360};

Vec2 CentreOf(const Button& button) { return UiRect::RectOf(button.node()).center(); }

}  // namespace

bool MenuFocus::Driving(Engine& engine) {
    return engine.ui().Shows(ButtonRole::Accelerate);
}

bool MenuFocus::Reachable(Engine& engine, Button& button) {
    // The hit test is at the centre only, so a button covered there counts as unreachable even if
    // its edges show.
    return button.interactable && button.node().activeInHierarchy() && engine.ui().ButtonAt(CentreOf(button)) == &button;
}

Button* MenuFocus::Current(Engine& engine) {
    Button* button = focused_.get();
    if (button && (!Reachable(engine, *button) || Driving(engine))) focused_ = nullptr;
    return focused_.get();
}

bool MenuFocus::Move(Engine& engine, Direction direction) {
    if (Driving(engine)) {
        focused_ = nullptr;
        return false;
    }
    std::vector<Button*> reachable;
    for (const UiWidget* w : engine.ui().RaycastTargets()) {
        if (w->button && Reachable(engine, *w->button)) reachable.push_back(w->button);
    }
    if (reachable.empty()) return false;
    // A highlight dropped here makes this a first move again, measured from the screen's centre.
    Button* from = Current(engine);
    Vec2 origin = from ? CentreOf(*from) : kScreenCentre;
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* candidate : reachable) {
        if (candidate == from) continue;
        Vec2 d = CentreOf(*candidate) - origin;
        float along = 0, across = 0;
        switch (direction) {
            // Screen y grows downwards, so up negates it; a positive `along` lies the way pressed.
            case Direction::Up: along = -d.y, across = d.x; break;
            case Direction::Down: along = d.y, across = d.x; break;
            case Direction::Left: along = -d.x, across = d.y; break;
            case Direction::Right: along = d.x, across = d.y; break;
        }
        // The first move takes the nearest button whichever way; later ones only go that way,
        // preferring buttons in line with the current one.
        if (from && along <= 1) continue;
        // Sideways distance counts double: 100 along and 0 across scores 100, beating 60 along and
        // 30 across at 120.
        float score = from ? along + 2 * std::abs(across) : std::hypot(d.x, d.y);
        if (score < bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    if (best) focused_ = best;
    // Still true when nothing lies further that way: the highlight stays where it was.
    return focused_.get() != nullptr;
}

bool MenuFocus::Press(Engine& engine) {
    Button* button = Current(engine);
    if (!button) return false;
    button->Click();
    return true;
}
