/*
 * Checks in both directions that the key and pad button names Input accepts are the ones the
 * window can produce. The keyboard test walks SDL's scancodes and compares the names SDL gives
 * with Input's list, without opening a window. The pad test pushes made-up button events through a
 * real window and compares what arrives in the engine's input.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <set>
#include <string>

#include "frontend/SdlFrontend.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/detail/KeyNames.h"
#include "support/OffscreenDrivers.h"

namespace {

// A script may press exactly the keys the window can send: Input's list of names is SDL's own.
TEST(KeyNamesTest, InputKnowsEveryKeyNameTheWindowCanSendAndNoOther) {
    UseOffscreenDrivers();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    std::set<std::string> sent;
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
        SDL_Keycode key = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(code));
        // Scancodes without a key, or whose key has an empty name, have nothing to list.
        if (key == SDLK_UNKNOWN || !*SDL_GetKeyName(key)) continue;
        std::string name = SDL_GetKeyName(key);
        sent.insert(name);
        EXPECT_TRUE(Input::IsKeyName(name)) << "'" << name << "' (scancode " << code << ") is not in Input's list";
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The loop catches sent names that Input lacks; comparing whole sets also catches listed names
    // that no scancode yields.
    std::set<std::string> listed(detail::KeyNames().begin(), detail::KeyNames().end());
    EXPECT_EQ(listed, sent);
}

// The window names the pad's buttons as Input's list does, one name a button.
TEST(KeyNamesTest, ThePadsButtonsReachInputUnderTheNamesScriptsUse) {
    UseOffscreenDrivers();
    EngineOptions options;
    options.echoLog = false;
    Engine engine(options);
    std::string why;
    std::unique_ptr<SdlFrontend> window = SdlFrontend::Open({320, 180, false, ""}, why);
    ASSERT_NE(window, nullptr) << why;
    // Events go straight into SDL's queue, so no controller need be attached.
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = static_cast<Uint8>(button);
        SDL_PushEvent(&e);
    }
    window->PumpEvents(engine);
    std::set<std::string> pressed;
    for (const Input::Event& e : engine.input().events()) pressed.insert(e.key);
    std::set<std::string> listed(detail::PadButtonNames().begin(), detail::PadButtonNames().end());
    EXPECT_EQ(pressed, listed);
    for (const std::string& name : listed) EXPECT_TRUE(Input::IsPadButtonName(name)) << name;
}

}  // namespace
