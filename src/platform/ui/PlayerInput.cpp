#include "platform/ui/PlayerInput.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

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
    if (input.pointerHeld()) engine_.ui().Drag(input.pointerPosition());
    // A press may open a card whose buttons the next press of the same frame reaches: each is
    // looked at afresh.
    for (const Input::Event& e : input.events()) {
        switch (e.kind) {
            case Input::Event::Kind::Press:
                if (capture_) {
                    // Taken out first: the capture may start another.
                    auto captured = std::move(capture_);
                    capture_ = nullptr;
                    captured(e.key);
                } else {
                    Press(e.key);
                }
                break;
            case Input::Event::Kind::FocusLost: FocusLost(); break;
            case Input::Event::Kind::FocusGained: break;
        }
    }
    touch_.Count(engine_);
}

void PlayerInput::UseControlsFile(const std::optional<std::filesystem::path>& directory, bool writable, Log& log) {
    log_ = &log;
    if (!directory) return;
    ControlsFile file(*directory);
    if (std::optional<KeyBindings> stored = file.Read(log)) bindings_ = *stored;
    if (writable) file_ = file;
}

KeyBindings::Outcome PlayerInput::Rebind(DrivingAction action, std::size_t slot, std::string_view key) {
    KeyBindings::Outcome outcome = bindings_.Bind(action, slot, key);
    if (outcome.kind != KeyBindings::Outcome::Kind::Refused) SaveBindings();
    return outcome;
}

void PlayerInput::RestoreDefaultBindings() {
    bindings_.RestoreDefaults();
    SaveBindings();
}

void PlayerInput::SaveBindings() {
    if (!file_) return;
    std::string why = file_->Write(bindings_);
    if (!why.empty() && log_) log_->Error("Controls: " + why + "; the bindings hold for this run only");
}

void PlayerInput::Press(std::string_view key) {
    using D = MenuFocus::Direction;
    bool pauseKey = bindings_.Means(key, DrivingAction::Pause);
    if (Is(key, "Escape") || Is(key, "PadB") || Is(key, "PadStart")) {
        // The menus' back keys. Pad B pauses a drive whatever the bindings: a pad has no other
        // back button, and the pause stays one button away.
        Back(pauseKey || Is(key, "PadB"));
    } else if (Is(key, "Return") || Is(key, "Keypad Enter") || Is(key, "PadA")) {
        Confirm();
    } else if (pauseKey) {
        // A pause key of the player's own (P) pauses and resumes, and means nothing in menus.
        engine_.ui().PressFirstReachableOf({ButtonRole::Resume, ButtonRole::Pause});
    } else if (Is(key, "Up") || Is(key, "DPadUp")) {
        focus_.Move(engine_, D::Up);
    } else if (Is(key, "Down") || Is(key, "DPadDown")) {
        focus_.Move(engine_, D::Down);
    } else if (Is(key, "Left") || Is(key, "DPadLeft")) {
        if (!Slide(-1)) focus_.Move(engine_, D::Left);
    } else if (Is(key, "Right") || Is(key, "DPadRight")) {
        if (!Slide(1)) focus_.Move(engine_, D::Right);
    }
}

bool PlayerInput::Slide(int direction) {
    Button* at = focus_.Current(engine_);
    Slider* slider = at ? at->GetComponent<Slider>() : nullptr;
    if (!slider) return false;
    slider->SetValue(slider->value() + direction * (slider->maxValue - slider->minValue) / 10);
    return true;
}

void PlayerInput::Back(bool pauses) {
    if (engine_.ads().showing()) {
        engine_.ui().PressFirstReachableOf({ButtonRole::SkipAd, ButtonRole::CloseAd});
        return;
    }
    // The card on top first: the controls card over the pause screen, the hint over the level;
    // then the screen itself; the objective's OK last, as a card that holds play has no other way
    // out.
    // A back key that is no pause key backs out of cards and panels but never pauses a drive.
    engine_.ui().PressFirstReachableOf({ButtonRole::CloseCard, ButtonRole::DismissHint, ButtonRole::Resume,
                                        pauses ? ButtonRole::Pause : ButtonRole::None, ButtonRole::Decline,
                                        ButtonRole::Back, ButtonRole::Acknowledge});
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
