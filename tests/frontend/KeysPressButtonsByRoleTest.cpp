#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdlib>
#include <string>
#include <vector>

#include "frontend/SdlFrontend.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"
#include "support/OffscreenDrivers.h"

namespace {

// The window's keys in a small scene of our own, whose buttons carry roles under names no
// builder uses: what a key presses depends on a button's role, never on its name.
class KeysPressButtonsByRoleTest : public ::testing::Test {
protected:
    struct Made {
        std::string name;
        ButtonRole role;
    };

    static void SetUpTestSuite() {
        UseOffscreenDrivers();
    }
    KeysPressButtonsByRoleTest() : engine([] {
        EngineOptions o;
        o.echoLog = false;
        return o;
    }()) {
        // The buttons stand in the hierarchy in the order given; each one pressed hides itself,
        // as the screens they stand for do, and notes its name.
        engine.scenes().Register("roles", [this](Scene& scene) {
            SceneNode& canvas = scene.root().AddChild("canvas");
            canvas.AddComponent<Canvas>();
            float y = 40;
            for (const Made& made : buttons) {
                SceneNode& node = canvas.AddChild(made.name);
                node.AddComponent<UiRect>(Vec2{0, 0}, Vec2{640, y += 70}, Vec2{200, 60});
                Button& button = node.AddComponent<Button>();
                button.role = made.role;
                button.AddListener([this, &node] {
                    pressed.push_back(node.name());
                    node.SetActive(false);
                });
            }
        });
    }
    void Open() {
        std::string why;
        window = SdlFrontend::Open({1280, 720, false, ""}, why);
        ASSERT_NE(window, nullptr) << why;
    }
    void Build(std::vector<Made> made) {
        buttons = std::move(made);
        pressed.clear();
        engine.LoadScene("roles");
    }
    void Push(SDL_Event e) {
        SDL_PushEvent(&e);
        window->PumpEvents(engine);
        engine.Frame(1.0 / 60);
    }
    void Key(SDL_Keycode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        Push(e);
        e.type = SDL_KEYUP;
        Push(e);
    }

    std::vector<Made> buttons;
    std::vector<std::string> pressed;
    Engine engine;
    std::unique_ptr<SdlFrontend> window;
};

TEST_F(KeysPressButtonsByRoleTest, AKeyPressesTheButtonOfItsRoleWhateverItsName) {
    Open();
    struct Case {
        const char* key;
        SDL_Keycode code;
        ButtonRole role;
    };
    for (Case c : {Case{"Escape", SDLK_ESCAPE, ButtonRole::Pause}, Case{"Escape", SDLK_ESCAPE, ButtonRole::Resume},
                   Case{"Escape", SDLK_ESCAPE, ButtonRole::CloseCard}, Case{"Escape", SDLK_ESCAPE, ButtonRole::DismissHint},
                   Case{"Escape", SDLK_ESCAPE, ButtonRole::Decline}, Case{"Escape", SDLK_ESCAPE, ButtonRole::Back},
                   Case{"Return", SDLK_RETURN, ButtonRole::DismissHint}, Case{"Return", SDLK_RETURN, ButtonRole::Acknowledge},
                   Case{"Return", SDLK_RETURN, ButtonRole::AcknowledgeCall},
                   Case{"Return", SDLK_RETURN, ButtonRole::CloseNotice}}) {
        SCOPED_TRACE(std::string(c.key) + " for role " + std::to_string(static_cast<int>(c.role)));
        Build({{"btn.SomethingElseEntirely", c.role}});
        Key(c.code);
        EXPECT_EQ(pressed, std::vector<std::string>{"btn.SomethingElseEntirely"});
    }
}

// While the driving controls can be reached there is no highlight for Return to press: only a
// role answers a key.
TEST_F(KeysPressButtonsByRoleTest, ANameAloneNoLongerAnswersAKey) {
    Open();
    Build({{"btn.Pause", ButtonRole::None}, {"btn.OK_ButtonPressed", ButtonRole::None}, {"pedal", ButtonRole::Accelerate}});
    Key(SDLK_ESCAPE);
    Key(SDLK_RETURN);
    EXPECT_TRUE(pressed.empty());
}

// Each key tries its roles in a fixed order: the card over a screen before the screen, the
// screen before the menu under it. The buttons stand in the opposite order in the hierarchy, so
// the order pressed is the keys' own. Return's roles are for what shows over the road, with an
// accelerator in reach (and so no highlight, which Return would press first).
TEST_F(KeysPressButtonsByRoleTest, EachKeyTriesItsRolesInOrder) {
    Open();
    struct Chain {
        SDL_Keycode code;
        std::vector<ButtonRole> roles;
    };
    for (const Chain& chain :
         {Chain{SDLK_ESCAPE, {ButtonRole::CloseCard, ButtonRole::DismissHint, ButtonRole::Resume, ButtonRole::Pause,
                              ButtonRole::Decline, ButtonRole::Back, ButtonRole::Acknowledge}},
          Chain{SDLK_RETURN,
                {ButtonRole::DismissHint, ButtonRole::Acknowledge, ButtonRole::AcknowledgeCall, ButtonRole::CloseNotice}}}) {
        SCOPED_TRACE(SDL_GetKeyName(chain.code));
        std::vector<Made> made;
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < chain.roles.size(); ++i) {
            expected.push_back("button." + std::to_string(i));
            made.insert(made.begin(), Made{expected.back(), chain.roles[i]});
        }
        if (chain.code == SDLK_RETURN) made.push_back({"pedal", ButtonRole::Accelerate});
        Build(made);
        for (std::size_t i = 0; i < chain.roles.size(); ++i) Key(chain.code);
        EXPECT_EQ(pressed, expected);
    }
}

TEST_F(KeysPressButtonsByRoleTest, LosingFocusPressesThePauseButtonOnly) {
    Open();
    Build({{"resumeButton", ButtonRole::Resume}, {"pauseButton", ButtonRole::Pause}, {"btn.Pause", ButtonRole::None}});
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(e);
    EXPECT_EQ(pressed, std::vector<std::string>{"pauseButton"});
}

}  // namespace
