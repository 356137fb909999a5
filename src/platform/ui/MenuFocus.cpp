#include "platform/ui/MenuFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"

namespace {

CanvasRect RectOf(const Button& button) { return UiRect::RectOf(button.node()); }

// A rect's span along the way pressed and across it, mirrored for Up and Left so that what lies
// further that way always has the larger numbers.
struct Spans {
    float along0, along1, across0, across1;
};

Spans InFrameOf(const CanvasRect& r, MenuFocus::Direction direction) {
    float x0 = r.min.x, x1 = r.min.x + r.size.x, y0 = r.min.y, y1 = r.min.y + r.size.y;
    switch (direction) {
        case MenuFocus::Direction::Up: return {-y1, -y0, x0, x1};
        case MenuFocus::Direction::Down: return {y0, y1, x0, x1};
        case MenuFocus::Direction::Left: return {-x1, -x0, y0, y1};
        case MenuFocus::Direction::Right: break;
    }
    return {x0, x1, y0, y1};
}

// How far ahead of `from` the way pressed `to` lies (the gap between their edges), and how far
// off the line through `from` it stands (centre to centre), in canvas pixels; false when it is
// no step that way. A step goes to a button that lies wholly beyond `from`'s edge that way, and
// no further aside (the gap between their spans across) than ahead: without this rule Right from
// the main menu's Showroom jumped down to the Privacy link in the bottom row or up to the
// header's Back, which lie further aside than ahead.
bool Beyond(const CanvasRect& from, const CanvasRect& to, MenuFocus::Direction direction, float& ahead, float& across) {
    // Half a pixel of overlap still counts as beyond: rects laid edge to edge in float maths.
    constexpr float kSlack = 0.5f;
    Spans f = InFrameOf(from, direction), t = InFrameOf(to, direction);
    ahead = t.along0 - f.along1;
    across = (t.across0 + t.across1 - f.across0 - f.across1) / 2;
    float aside = std::max({0.0f, t.across0 - f.across1, f.across0 - t.across1});
    return ahead >= -kSlack && aside <= std::max(0.0f, ahead);
}

}  // namespace

bool MenuFocus::Driving(Engine& engine) {
    UiSystem& ui = engine.ui();
    for (const UiWidget* w : ui.RaycastTargets()) {
        if (w->button && w->button->role == ButtonRole::Accelerate && ui.Reachable(*w->button)) return true;
    }
    return false;
}

Button* MenuFocus::Resolve(Engine& engine) {
    UiSystem& ui = engine.ui();
    // A card that just showed takes the highlight to its main action, once it can be reached
    // (a pause card opened under the first-time hint takes it when the hint goes).
    if (Button* shown = ui.shownMainAction(); shown && ui.Reachable(*shown)) {
        focused_ = shown;
        ui.TakeShownMainAction();
    }
    if (Button* b = focused_.get(); b && ui.Reachable(*b)) return b;
    Button* first = nullptr;
    Button* main = nullptr;
    for (const UiWidget* w : ui.RaycastTargets()) {
        if (!w->button || !ui.Reachable(*w->button)) continue;
        if (!first) first = w->button;
        if (w->button->mainAction) main = w->button;  // the topmost one
    }
    focused_ = main ? main : first;
    return focused_.get();
}

Button* MenuFocus::Current(Engine& engine) {
    if (hidden_ || Driving(engine)) return nullptr;
    return Resolve(engine);
}

bool MenuFocus::Move(Engine& engine, Direction direction) {
    if (Driving(engine)) return false;
    bool wasHidden = std::exchange(hidden_, false);
    Button* from = Resolve(engine);
    if (!from || wasHidden) return from != nullptr;
    CanvasRect origin = RectOf(*from);
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    UiSystem& ui = engine.ui();
    for (const UiWidget* w : ui.RaycastTargets()) {
        Button* candidate = w->button;
        if (!candidate || candidate == from) continue;
        float ahead = 0, across = 0;
        if (!Beyond(origin, RectOf(*candidate), direction, ahead, across) || !ui.Reachable(*candidate)) continue;
        // The nearest row (or column) first, and in it the button most in line: Down from the
        // level-complete card's Next goes to Restart and Home below it, not past them to Rate us.
        float score = ahead + 0.5f * std::abs(across);
        if (score < bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    if (best) focused_ = best;
    return true;
}

bool MenuFocus::Press(Engine& engine) {
    hidden_ = false;
    Button* button = Current(engine);
    if (!button) return false;
    button->Click();
    return true;
}
