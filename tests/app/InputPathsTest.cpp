/*
 * Drives a full engine through short inputs twice, once by script commands and once by events put
 * on SDL's queue, and compares what is left. A table of cases gives the setup script, the inputs
 * and the closing check; Run plays these in order on one engine and returns the text they printed.
 * Both ways go through the same frame loop with a window open and one fixed step, so how the input
 * arrives is the one thing that differs. The checks state the wanted result, while the comparison
 * catches differences no check names.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/FrameLoop.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "frontend/SdlFrontend.h"
#include "platform/Engine.h"
#include "scenes/GameHooks.h"
#include "scenes/SceneFixture.h"
#include "support/OffscreenDrivers.h"

namespace {

// What a key, a pad button or a lost focus does is the same whether a script feeds it or the
// window does: each input runs once as a script command and once as an SDL event sent to a real
// window, from the same start, and both runs must end the same, to the dump of every node.
class InputPathsTest : public ::testing::Test {
protected:
    // The script player and the frame clock both take this step, so game time doesn't follow the
    // wall clock and the two dumps can be compared exactly.
    static constexpr double kStep = 1.0 / 60;

    // One input, both ways.
    struct Stroke {
        // One line without its newline, which Run adds. It has to mean the same as the event
        // beside it: "key Escape tap" goes with Key(SDLK_ESCAPE), whose release Run sends too.
        const char* command;  // as a script says it
        SDL_Event event;      // as the window gets it
    };
    struct Case {
        const char* name;
        bool online;        // with ads
        const char* setup;  // the script that leads there
        std::vector<Stroke> inputs;
        // Ends in a newline, because Run puts "dump" straight after it.
        const char* check;  // what must hold after
    };

    static void SetUpTestSuite() { UseOffscreenDrivers(); }

    // The event is zeroed first, so the press is no repeat and carries no modifier; only the
    // keycode tells it apart.
    static SDL_Event Key(SDL_Keycode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        return e;
    }
    static SDL_Event Pad(SDL_GameControllerButton button) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = static_cast<Uint8>(button);
        return e;
    }
    static SDL_Event FocusLost() {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        return e;
    }
    // The key or button let go again, as a tap is.
    static SDL_Event Release(SDL_Event e) {
        // A lost focus has no release and comes back unchanged, which Run recognises by the equal
        // type.
        if (e.type == SDL_KEYDOWN) e.type = SDL_KEYUP;
        if (e.type == SDL_CONTROLLERBUTTONDOWN) e.type = SDL_CONTROLLERBUTTONUP;
        return e;
    }

    // One run of a case in a window of its own; the dump of the scene at its end.
    std::string Run(const Case& c, bool byScript) {
        // Each run builds its own engine, so nothing the first run changed reaches the second.
        EngineOptions options = SceneTest::Options(c.online ? "online" : "offline");
        Engine engine(options);
        RegisterScenes(engine.scenes());
        // Set before any scene loads, so that free mode doesn't open with its first-time hint up
        // in the in-play cases.
        engine.prefs().SetInt(PrefKeys::HintSeenFreeMode, 1);
        engine.LoadScene(engine.scenes().NameAt(0));  // the splash, where the ad networks start
        std::string why;
        std::unique_ptr<SdlFrontend> window = SdlFrontend::Open({640, 360, false, ""}, why);
        EXPECT_NE(window, nullptr) << why;
        // A fatal gtest assertion can't be used in a function that returns a string, so the run
        // ends by hand; the test refuses the empty result.
        if (!window) return {};
        std::ostringstream out, err;
        // Plays one piece of script to its end. Each piece gets a new player, but engine, window
        // and output streams are shared, so the next piece goes on where this one stopped.
        auto play = [&](const std::string& text) {
            Script script = ParseScript(c.name, text);
            ScriptHooks hooks;
            hooks.setMode = SetGameMode;
            ScriptPlayer player(engine, script, kStep, hooks, out, err);
            RunFrameLoop(engine, window.get(), {FixedStepClock(kStep), &player, [&player] { return player.finished(); }});
            EXPECT_EQ(player.exitCode(), 0) << (byScript ? "by script: " : "by the window: ") << err.str();
        };
        play(c.setup);
        // Each input gets exactly one frame in both runs, so Down, Up, Return take three frames
        // either way and the dumps stay in step.
        for (const Stroke& input : c.inputs) {
            if (byScript) {
                play(std::string(input.command) + "\nframes 1\n");
            } else {
                // Copies, since SDL_PushEvent takes a pointer to a non-const event. Press and
                // release are both queued before the frame is played, as a tap.
                SDL_Event down = input.event, up = Release(input.event);
                SDL_PushEvent(&down);
                // Without this test a lost focus would be sent twice.
                if (up.type != down.type) SDL_PushEvent(&up);
                play("frames 1\n");
            }
        }
        play(std::string(c.check) + "dump\n");
        return out.str();
    }
};

// The closing expect makes a setup that never reached play fail there, before any input is sent.
constexpr const char* kInPlay =
    "set mode 1\nload _GamePlay\nuntil scene is _GamePlay within 3\nframes 2\nexpect active BikeControlBtns\n";
constexpr const char* kInTheMenu = "until scene is _MainMenu within 10\nframes 1\n";

TEST_F(InputPathsTest, AScriptsInputAndTheWindowsEndTheSame) {
    // Has to outlive the cases, which keep only the pointer from c_str().
    const std::string inThePanel = std::string(kInTheMenu) + "click btn.PlayLevelSelection\n";
    const Case cases[] = {
        {.name = "Escape in play",
         .online = false,
         .setup = kInPlay,
         .inputs = {{"key Escape tap", Key(SDLK_ESCAPE)}},
         .check = "expect active pauseScreen\nexpect timescale is 0.00001\nexpect highlighted pauseScreen/btn.Resume\n"},
        {.name = "Escape in a menu",
         .online = false,
         .setup = inThePanel.c_str(),
         .inputs = {{"key Escape tap", Key(SDLK_ESCAPE)}},
         .check = "expect inactive _LSSobject\nexpect active _MMobject\n"},
        {.name = "Escape over an ad",
         .online = true,
         .setup = "until scene is _MainMenu within 10\nframes 1\nclick btn.PlayLevelSelection\n"
                  "until ad showing admob within 2\nuntil active btn.CloseAd within 4\n",
         .inputs = {{"key Escape tap", Key(SDLK_ESCAPE)}},
         .check = "expect ad none\nexpect active _LSSobject\n"},
        {.name = "Escape over the controls card",
         .online = false,
         .setup = "set mode 1\nload _GamePlay\nuntil scene is _GamePlay within 3\nframes 2\nclick btn.Pause\n"
                  "click pauseScreen/btn.ShowControls\n",
         .inputs = {{"key Escape tap", Key(SDLK_ESCAPE)}},
         .check = "expect inactive controlsCard\nexpect active pauseScreen\nexpect timescale is 0.00001\n"},
        {.name = "Return on the highlighted button",
         .online = false,
         .setup = kInTheMenu,
         .inputs = {{"key Down tap", Key(SDLK_DOWN)}, {"key Up tap", Key(SDLK_UP)}, {"key Return tap", Key(SDLK_RETURN)}},
         .check = "expect active _LSSobject\nexpect highlighted btn.FreeModeClicked\n"},
        {.name = "the arrows move the highlight",
         .online = false,
         .setup = kInTheMenu,
         .inputs = {{"key Right tap", Key(SDLK_RIGHT)}, {"key Down tap", Key(SDLK_DOWN)}, {"key Left tap", Key(SDLK_LEFT)}},
         .check = "expect highlighted btn.PlayLevel.1\n"},
        {.name = "pad A and the d-pad",
         .online = false,
         .setup = kInTheMenu,
         .inputs = {{"pad DPadRight tap", Pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)}, {"pad PadA tap", Pad(SDL_CONTROLLER_BUTTON_A)}},
         .check = "expect active selectionPannel\n"},
        {.name = "pad B in a menu",
         .online = false,
         .setup = inThePanel.c_str(),
         .inputs = {{"pad PadB tap", Pad(SDL_CONTROLLER_BUTTON_B)}},
         .check = "expect inactive _LSSobject\nexpect active _MMobject\n"},
        {.name = "pad Start in play",
         .online = false,
         .setup = kInPlay,
         .inputs = {{"pad PadStart tap", Pad(SDL_CONTROLLER_BUTTON_START)}},
         .check = "expect active pauseScreen\nexpect timescale is 0.00001\n"},
        {.name = "pad B on the pause card",
         .online = false,
         .setup = "set mode 1\nload _GamePlay\nuntil scene is _GamePlay within 3\nframes 2\nclick btn.Pause\n",
         .inputs = {{"pad PadB tap", Pad(SDL_CONTROLLER_BUTTON_B)}},
         .check = "expect inactive pauseScreen\nexpect timescale is 1\n"},
        {.name = "focus lost in play",
         .online = false,
         .setup = kInPlay,
         .inputs = {{"focus lost", FocusLost()}},
         .check = "expect active pauseScreen\nexpect timescale is 0.00001\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string byScript = Run(c, true);
        std::string byWindow = Run(c, false);
        // Two runs that both failed to open a window would compare equal, so an empty dump is
        // ruled out first.
        EXPECT_FALSE(byScript.empty());
        EXPECT_EQ(byScript, byWindow);
    }
}

}  // namespace
