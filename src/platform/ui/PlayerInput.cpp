#include "platform/ui/PlayerInput.h"

#include "platform/Engine.h"
#include "platform/ui/Button.h"

namespace {

bool Is(std::string_view key, std::string_view name) { return Input::SameName(key, name); }

}  // namespace

PlayerInput::PlayerInput(Engine& engine, bool pauseOnFocusLoss, bool touchControlsAlways)
    : engine_(engine), touch_(touchControlsAlways), pauseOnFocusLoss_(pauseOnFocusLoss) {}

void PlayerInput::Step() {
    Input& input = engine_.input();
    for (const Input::PointerEvent& e : input.pointerEvents()) {
        if (e.kind != Input::PointerEvent::Kind::Down) continue;
        focus_.Hide();
        touch_.Touched();
    }
    engine_.ui().Dispatch(input.pointerEvents());
    // A press may open a card whose buttons the next press of the same frame reaches: each is
    // looked at afresh.
    for (const Input::Event& e : input.events()) {
        switch (e.kind) {
            case Input::Event::Kind::Press: Press(e.key); break;
            case Input::Event::Kind::FocusLost: FocusLost(); break;
            case Input::Event::Kind::FocusGained: break;
        }
    }
    touch_.Count(engine_);
}

void PlayerInput::Press(std::string_view key) {
    using D = MenuFocus::Direction;
    if (Is(key, "Escape") || Is(key, "PadB") || Is(key, "PadStart")) {
        Back();
    } else if (Is(key, "Return") || Is(key, "Keypad Enter") || Is(key, "PadA")) {
        Confirm();
    } else if (Is(key, "Up") || Is(key, "DPadUp")) {
        focus_.Move(engine_, D::Up);
    } else if (Is(key, "Down") || Is(key, "DPadDown")) {
        focus_.Move(engine_, D::Down);
    } else if (Is(key, "Left") || Is(key, "DPadLeft")) {
        focus_.Move(engine_, D::Left);
    } else if (Is(key, "Right") || Is(key, "DPadRight")) {
        focus_.Move(engine_, D::Right);
    }
}

void PlayerInput::Back() {
    if (engine_.ads().showing()) {
        engine_.ui().PressFirstReachableOf({ButtonRole::SkipAd, ButtonRole::CloseAd});
        return;
    }
    // The card on top first: the controls card over the pause screen, the hint over the level;
    // then the screen itself; the objective's OK last, as a card that holds play has no other way
    // out.
    engine_.ui().PressFirstReachableOf({ButtonRole::CloseCard, ButtonRole::DismissHint, ButtonRole::Resume,
                                        ButtonRole::Pause, ButtonRole::Decline, ButtonRole::Back, ButtonRole::Acknowledge});
}

void PlayerInput::Confirm() {
    if (focus_.Press(engine_)) return;
    if (engine_.ads().showing()) {
        engine_.ui().PressFirstReachableOf({ButtonRole::CloseAd});
        return;
    }
    // While driving there is no highlight: the OK of what shows over the road.
    engine_.ui().PressFirstReachableOf(
        {ButtonRole::DismissHint, ButtonRole::Acknowledge, ButtonRole::AcknowledgeCall, ButtonRole::CloseNotice});
}

void PlayerInput::FocusLost() {
    if (!pauseOnFocusLoss_ || engine_.ads().showing()) return;
    // Pressed even under a card (a hint): the pause then stands under it.
    engine_.ui().PressFirstOf({ButtonRole::Pause});
}
