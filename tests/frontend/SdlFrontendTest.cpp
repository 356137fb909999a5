#include <gtest/gtest.h>

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "frontend/SdlFrontend.h"
#include "game/GameConstants.h"
#include "game/PrefKeys.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Shape.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/SceneList.h"
#include "world/CameraZoom.h"
#include "support/OffscreenDrivers.h"
#include "support/TempDir.h"

namespace {

// The game drawn in a window of SDL's offscreen video driver: pictures that a broken renderer
// would not give.
class SdlFrontendTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        UseOffscreenDrivers();
    }
    SdlFrontendTest() : engine([] {
        EngineOptions o;
        o.echoLog = false;
        o.assetsDirectory = PIZZACAB_ASSETS_DIR;
        DeclareGameSettings(o.settings);
        o.settings.Set("networkReachability", std::string("offline"));  // no interstitials in the way
        return o;
    }()) {
        RegisterScenes(engine.scenes());
        for (const char* key : kHintKeys) engine.prefs().SetInt(key, 1);  // a player who has read them
    }
    static constexpr const char* kHintKeys[] = {PrefKeys::HintSeenFreeMode, PrefKeys::HintSeenCareerMode,
                                                PrefKeys::HintSeenMissionMode, PrefKeys::HintSeenDrivingMode};

    void Open(int w, int h) {
        std::string why;
        window = SdlFrontend::Open({w, h, false, ""}, why);
        ASSERT_NE(window, nullptr) << why;
    }
    // A key pressed and let go, then a frame.
    void Key(SDL_Keycode code) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = code;
            SDL_PushEvent(&e);
        }
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            window->PumpEvents(engine);
            engine.Frame(1.0 / 60);
            window->Draw(engine);
        }
    }
    struct Picture {
        std::vector<unsigned char> rgba;
        int w = 0, h = 0;
        const unsigned char* At(int x, int y) const { return &rgba[static_cast<std::size_t>((y * w + x) * 4)]; }
        // How many pixels of a region are close to a colour.
        int Count(int x0, int y0, int x1, int y1, int r, int g, int b, int tolerance = 40) const {
            int n = 0;
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    const unsigned char* p = At(x, y);
                    n += std::abs(p[0] - r) < tolerance && std::abs(p[1] - g) < tolerance && std::abs(p[2] - b) < tolerance;
                }
            }
            return n;
        }
        double Brightness(int x0, int y0, int x1, int y1) const {
            double sum = 0;
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) sum += At(x, y)[0] + At(x, y)[1] + At(x, y)[2];
            }
            return sum / ((x1 - x0) * (y1 - y0) * 3.0);
        }
    };
    Picture Snap() {
        Picture p;
        p.rgba = window->Capture(p.w, p.h);
        return p;
    }

    Engine engine;
    std::unique_ptr<SdlFrontend> window;
};

TEST_F(SdlFrontendTest, GamePlaySceneDrawsTheCityTheTaxiTheHudAndTheMap) {
    Open(1280, 720);
    GameConstants::currentMode = 1;
    engine.LoadScene("_GamePlay");
    Frames(60);  // the follow camera closes in on the taxi
    Picture shot = Snap();
    ASSERT_EQ(shot.w, 1280);
    // Not blank: the city covers the clear colour, and streets and pavements both show.
    EXPECT_LT(shot.Count(0, 0, 1280, 720, 46, 52, 58, 6), 1280 * 720 / 10);
    EXPECT_GT(shot.Count(0, 0, 1280, 720, 59, 61, 69, 8), 20000);    // asphalt
    EXPECT_GT(shot.Count(0, 0, 1280, 720, 161, 161, 153, 8), 20000); // pavement
    // The yellow taxi sits at the middle of the view (the camera follows it).
    EXPECT_GT(shot.Count(600, 320, 680, 400, 255, 204, 20), 50);
    // The coin panel's "$" and its count-up text are drawn in yellow at the top left.
    EXPECT_GT(shot.Count(20, 15, 250, 75, 255, 204, 25, 50), 30);
    // The map in its corner is a map, not the city seen through it: its light streets and dark
    // blocks fill most of its 250 x 250 pixels, and the backdrop between them is opaque.
    int streets = shot.Count(990, 105, 1240, 355, 214, 218, 226, 6), blocks = shot.Count(990, 105, 1240, 355, 38, 50, 84, 6);
    Color backdrop = engine.Find("Canvas/citymap")->GetComponent<Image>()->color;
    auto channel = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    int between = shot.Count(990, 105, 1240, 355, channel(backdrop.r), channel(backdrop.g), channel(backdrop.b), 6);
    EXPECT_GT(streets, 10000);
    EXPECT_GT(blocks, 10000);
    EXPECT_GT(between, 2000);

    // The pause screen dims the view.
    double before = shot.Brightness(300, 560, 900, 700);
    engine.ForEachNode([](SceneNode& n) {
        if (n.name() == "btn.Pause" && n.activeInHierarchy()) n.GetComponent<Button>()->Click();
    });
    Frames(1);
    EXPECT_LT(Snap().Brightness(300, 560, 900, 700), before * 0.8);
}

// The taxi in free roam is its picture, not a yellow box: a good deal of yellow paint at the
// middle of the view (the camera follows it closely), with dark glass and the roof sign's light
// panel among it.
TEST_F(SdlFrontendTest, TheTaxiIsDrawnAsItsPicture) {
    Open(1280, 720);
    GameConstants::currentMode = 1;
    engine.LoadScene("_GamePlay");
    Frames(60);
    Picture shot = Snap();
    const int x0 = 540, y0 = 220, x1 = 740, y1 = 500;  // round the view's centre
    EXPECT_GT(shot.Count(x0, y0, x1, y1, 255, 204, 20), 3000);  // the paint of the first taxi
    EXPECT_GT(shot.Count(x0, y0, x1, y1, 28, 36, 54, 10), 200);  // the windows' glass: bluer than asphalt or shadow
    EXPECT_GT(shot.Count(x0, y0, x1, y1, 245, 242, 220, 20), 30);  // the sign on the roof
}

// The city map is not drawn while a dialog, a card or a notice shows: not under a dim layer, not
// beside a card. Each frame is drawn twice, once with the map switched off, and the map's two
// corners must come out the same.
TEST_F(SdlFrontendTest, TheMapHidesWhileADialogOrCardShows) {
    Open(1280, 720);
    GameConstants::currentMode = 1;
    engine.quality().SetQualityLevel(3);  // no pulsing zones between the two drawings
    engine.LoadScene("_GamePlay");
    Frames(2);
    SceneNode* map = engine.Find("Canvas/citymap");
    ASSERT_NE(map, nullptr);
    auto differs = [&] {
        Picture with = Snap();
        map->SetActive(false);
        window->Draw(engine);
        Picture without = Snap();
        map->SetActive(true);
        int n = 0;
        for (int y = 90; y < 460; ++y) {
            for (int x = 0; x < 1280; ++x) {
                const unsigned char *a = with.At(x, y), *b = without.At(x, y);
                n += std::abs(a[0] - b[0]) > 3 || std::abs(a[1] - b[1]) > 3 || std::abs(a[2] - b[2]) > 3;
            }
        }
        return n;
    };
    window->Draw(engine);
    ASSERT_GT(differs(), 40000) << "the map shows in play";
    const char* modals[] = {"objectiveScreen", "pauseScreen", "levelcompleteScreen", "levelfailScreen", "rateScreen",
                            "modeHint/hintScreen", "controlsCard", "beginnerDrivingLicense", "proDrivingLicense",
                            "ConversationPanelWindow/ConversationDialogbox", "StartObjectiveScreen"};
    for (const char* name : modals) {
        SCOPED_TRACE(name);
        SceneNode* modal = engine.Find(std::string("Canvas/") + name);
        ASSERT_NE(modal, nullptr);
        // The node and whatever holds it, as the game shows them.
        std::vector<SceneNode*> switched;
        for (SceneNode* n = modal; n && !n->activeInHierarchy(); n = n->parent()) {
            if (!n->activeSelf()) switched.push_back(n);
            n->SetActive(true);
        }
        window->Draw(engine);
        EXPECT_EQ(differs(), 0);
        for (SceneNode* n : switched) n->SetActive(false);
    }
}

// At any window size the canvas is letterboxed whole: the pause button, the coin and XP panels
// and the map all lie inside the window, each at its place on the scaled canvas.
TEST_F(SdlFrontendTest, TheHudShowsWholeAtEveryWindowSize) {
    struct Size {
        int w, h;
    };
    for (Size size : {Size{800, 600}, Size{1280, 720}, Size{1920, 1080}}) {
        SCOPED_TRACE(size.w);
        Open(size.w, size.h);
        GameConstants::currentMode = 1;
        engine.LoadScene("_GamePlay");
        Frames(2);
        Picture shot = Snap();
        ASSERT_EQ(shot.w, size.w);
        float scale = std::min(size.w / 1280.0f, size.h / 720.0f);
        float ox = (size.w - 1280 * scale) / 2, oy = (size.h - 720 * scale) / 2;
        // The share of a canvas rect (x0, y0)-(x1, y1) that wears a colour, in the window.
        auto share = [&](float x0, float y0, float x1, float y1, int r, int g, int b, int tolerance) {
            int wx0 = static_cast<int>(ox + x0 * scale + 2), wy0 = static_cast<int>(oy + y0 * scale + 2);
            int wx1 = static_cast<int>(ox + x1 * scale - 2), wy1 = static_cast<int>(oy + y1 * scale - 2);
            if (wx0 < 0 || wy0 < 0 || wx1 > shot.w || wy1 > shot.h) return 0.0;
            return shot.Count(wx0, wy0, wx1, wy1, r, g, b, tolerance) / static_cast<double>((wx1 - wx0) * (wy1 - wy0));
        };
        EXPECT_GT(share(1185, 15, 1265, 95, 255, 204, 25, 30), 0.6) << "pause";
        EXPECT_GT(share(20, 15, 250, 75, 26, 31, 46, 20), 0.6) << "coins";
        EXPECT_GT(share(20, 85, 250, 145, 26, 31, 46, 20), 0.6) << "XP";
        EXPECT_GT(share(990, 105, 1240, 355, 214, 218, 226, 10) + share(990, 105, 1240, 355, 38, 50, 84, 10), 0.6) << "map";
        window.reset();
    }
}

// In a window narrower than 16:9 the city fills the letterbox bars above and below the canvas;
// a screen's shade covers them too, so that no bright strip of the city shows round the cards
// of the pause, a failed level or the passenger's blackout.
TEST_F(SdlFrontendTest, AShadeOverTheCanvasDimsTheLetterboxBarsToo) {
    Open(800, 600);  // the canvas is 800 x 450 there, with bars of 75 pixels above and below
    GameConstants::currentMode = 1;
    engine.quality().SetQualityLevel(3);  // no pulsing zones between the two drawings
    engine.LoadScene("_GamePlay");
    Frames(2);
    Picture open = Snap();
    const char* shades[] = {"pauseScreen", "levelfailScreen", "blackoutImg"};
    for (const char* name : shades) {
        SCOPED_TRACE(name);
        SceneNode* shade = engine.Find(std::string("Canvas/") + name);
        ASSERT_NE(shade, nullptr);
        shade->SetActive(true);
        window->Draw(engine);
        Picture shaded = Snap();
        shade->SetActive(false);
        for (int y0 : {0, 530}) {
            SCOPED_TRACE(y0);
            ASSERT_GT(open.Brightness(0, y0, 800, y0 + 70), 40) << "the city shows in the bar";
            EXPECT_LT(shaded.Brightness(0, y0, 800, y0 + 70), open.Brightness(0, y0, 800, y0 + 70) * 0.5);
        }
    }
}

// The line a windowed replay shows runs low between the driving buttons: a long one, as a
// ten-minute replay at its fastest writes it, is made smaller rather than drawn over them.
TEST_F(SdlFrontendTest, TheReplaysLineKeepsClearOfTheDrivingButtons) {
    for (int w : {800, 1280, 1920}) {
        SCOPED_TRACE(w);
        Open(w, w * 9 / 16);
        GameConstants::currentMode = 1;
        engine.LoadScene("_GamePlay");
        Frames(2);
        ASSERT_TRUE(engine.playerInput().touchControlsShown());
        window->Draw(engine);
        Picture plain = Snap();
        window->SetBanner("Replay 16x \u00b7 599 s of 600 s \u00b7 Space pauses \u00b7 Right faster \u00b7 Esc ends");
        window->Draw(engine);
        Picture with = Snap();
        window->SetBanner("");
        float scale = w / 1280.0f;
        // The inner edges of ">" (x 180 to 310) and "B" (x 970 to 1100), at the line's height.
        int changed = 0;
        for (int x0 : {296, 972}) {
            for (int y = static_cast<int>(600 * scale); y < static_cast<int>(680 * scale); ++y) {
                for (int x = static_cast<int>(x0 * scale); x < static_cast<int>((x0 + 12) * scale); ++x) {
                    const unsigned char *a = plain.At(x, y), *b = with.At(x, y);
                    changed += std::abs(a[0] - b[0]) > 8 || std::abs(a[1] - b[1]) > 8 || std::abs(a[2] - b[2]) > 8;
                }
            }
        }
        EXPECT_EQ(changed, 0);
        window.reset();
    }
}

// The on-screen driving buttons are for touch: a few seconds of driving by the keyboard hide
// them, a tap brings them back (the "always" setting, which keeps them, is tested with the scenes).
TEST_F(SdlFrontendTest, DrivingButtonsHideAfterKeyboardDrivingAndComeBackWithATap) {
    Open(1280, 720);
    GameConstants::currentMode = 1;
    engine.LoadScene("_GamePlay");
    Frames(2);
    // The accelerator: green, 130 x 130 at the bottom right.
    auto accelerator = [&] { return Snap().Count(1130, 570, 1240, 680, 77, 204, 89, 30); };
    ASSERT_GT(accelerator(), 5000);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_UP;
    SDL_PushEvent(&e);
    Frames(174);  // 2.9 s of driving
    EXPECT_GT(accelerator(), 5000) << "hidden too soon";
    Frames(12);   // 3.1 s
    EXPECT_EQ(accelerator(), 0) << "still shown after 3 s of keyboard driving";
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event tap{};
        tap.type = type;
        tap.button.button = SDL_BUTTON_LEFT;
        tap.button.x = 640;
        tap.button.y = 200;
        SDL_PushEvent(&tap);
    }
    Frames(1);
    EXPECT_GT(accelerator(), 5000) << "a tap shows them again";
}

// The rating prompt opens over the level-complete card and hides all of it: no strip of the
// card's buttons shows round or through it.
TEST_F(SdlFrontendTest, TheRatingPromptCoversTheCardItOpensOver) {
    Open(1280, 720);
    GameConstants::currentMode = 1;
    engine.LoadScene("_GamePlay");
    Frames(2);
    engine.Find("Canvas/levelcompleteScreen")->SetActive(true);
    engine.Find("Canvas/rateScreen")->SetActive(true);
    Frames(1);
    Picture shot = Snap();
    // The level-complete card's "Rate us" button stands at 500..780 x 532..588, below the
    // prompt's own buttons (which end at 495, the keys' highlight round its Rate at 503), and the
    // card itself reaches down to 620: there only the prompt's plain card may show.
    const int strip = (950 - 330) * (620 - 504);
    EXPECT_EQ(shot.Count(330, 504, 950, 620, 25, 31, 46, 4), strip);  // opaque: nothing shows through
    EXPECT_EQ(shot.Count(330, 504, 950, 620, 255, 204, 25, 60), 0);
}

// The loading screen's bar fills in yellow and carries no white handle at its end.
TEST_F(SdlFrontendTest, TheLoadingBarFillsWithoutAHandle) {
    Open(1280, 720);
    engine.LoadScene("LoadScreen");
    Frames(1);
    SceneNode* bar = engine.Find("Canvas/progressBar");
    ASSERT_NE(bar, nullptr);
    bar->GetComponent<Slider>()->SetValue(50);  // half way, drawn before the next frame sets it again
    window->Draw(engine);
    Picture shot = Snap();
    // The bar: 640 x 36 at the centre, 20 below it; the handle would stand round x = 640.
    EXPECT_GT(shot.Count(330, 370, 630, 390, 255, 205, 30), 1000);  // the filled half
    EXPECT_EQ(shot.Count(600, 365, 680, 400, 240, 240, 240, 20), 0);
}

TEST_F(SdlFrontendTest, ATapAtAButtonsPlaceOnTheWindowPressesItAtAnySize) {
    Open(1000, 800);  // letterboxed: the canvas is 1000 x 562.5, 118.75 px from the top
    GameConstants::currentMode = 1;
    engine.LoadScene("_GamePlay");
    Frames(2);
    // btn.Pause stands at canvas (1225, 55): in this window (1225 * 0.78125, 118.75 + 55 * 0.78125).
    int x = static_cast<int>(1225 * 0.78125f), y = static_cast<int>(118.75f + 55 * 0.78125f);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    Frames(1);
    EXPECT_EQ(engine.time().timeScale(), 0.00001);
    EXPECT_TRUE(engine.Find("Canvas/pauseScreen")->activeInHierarchy());
}

TEST_F(SdlFrontendTest, EscapePausesAndResumesAndReturnPressesTheVisibleOk) {
    Open(1280, 720);
    GameConstants::currentMode = 2;  // a test opens with its objective and its OK button
    engine.LoadScene("_GamePlay");
    Frames(200);  // the objective's letters, then its OK
    ASSERT_TRUE(engine.Find("Canvas/objectiveScreen")->activeInHierarchy());
    Key(SDLK_RETURN);
    EXPECT_FALSE(engine.Find("Canvas/objectiveScreen")->activeInHierarchy());
    Key(SDLK_ESCAPE);
    EXPECT_EQ(engine.time().timeScale(), 0.00001);
    Key(SDLK_ESCAPE);
    EXPECT_EQ(engine.time().timeScale(), 1.0);
}

TEST_F(SdlFrontendTest, EscapeReturnOrAnyKeyClosesTheFirstTimeHintWithoutPausing) {
    Open(1280, 720);
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_RETURN, SDLK_q}) {
        SCOPED_TRACE(SDL_GetKeyName(key));
        engine.prefs().SetInt(PrefKeys::HintSeenFreeMode, 0);
        GameConstants::currentMode = 1;
        engine.LoadScene("_GamePlay");
        Frames(3);
        ASSERT_TRUE(engine.Find("Canvas/modeHint/hintScreen")->activeInHierarchy());
        Key(key);
        EXPECT_FALSE(engine.Find("Canvas/modeHint/hintScreen")->activeInHierarchy());
        EXPECT_FALSE(engine.Find("Canvas/pauseScreen")->activeInHierarchy());  // Escape went to the card only
        EXPECT_EQ(engine.time().timeScale(), 1.0);
    }
}

// The window loses focus while the first-time hint is read: the game pauses under the hint,
// which stays on top and whole (the pause card does not show round it); a key closes the hint
// and the pause stands, its card shown and the countdown held, until Resume.
TEST_F(SdlFrontendTest, AFocusLossUnderTheHintPausesUnderItAndThePauseOutlivesTheHint) {
    Open(1280, 720);
    engine.prefs().SetInt(PrefKeys::HintSeenCareerMode, 0);
    GameConstants::currentMode = 3;
    engine.LoadScene("_GamePlay");
    Frames(3);
    auto shown = [&](const char* path) { return engine.Find(path)->activeInHierarchy(); };
    ASSERT_TRUE(shown("Canvas/modeHint/hintScreen"));
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    Frames(1);
    EXPECT_TRUE(shown("Canvas/pauseScreen"));
    EXPECT_TRUE(shown("Canvas/modeHint/hintScreen"));
    EXPECT_EQ(engine.time().effectiveTimeScale(), 0);
    // The pause card (380..900 x 100..620) lies wholly under the hint's card: at its top the
    // hint's bright title plate, at its bottom the hint card's plain body, left of its button.
    Picture shot = Snap();
    EXPECT_EQ(shot.Count(380, 100, 480, 120, 255, 204, 25, 40), 100 * 20);
    EXPECT_EQ(shot.Count(380, 600, 480, 620, 25, 31, 46, 4), 100 * 20);

    Key(SDLK_q);
    EXPECT_FALSE(shown("Canvas/modeHint/hintScreen"));
    EXPECT_TRUE(shown("Canvas/pauseScreen"));
    EXPECT_EQ(engine.time().effectiveTimeScale(), 0.00001);
    std::string countdown = engine.Find("Canvas/timerDisplay/timeText")->GetComponent<Text>()->text;
    Frames(120);
    EXPECT_EQ(engine.Find("Canvas/timerDisplay/timeText")->GetComponent<Text>()->text, countdown);
    Key(SDLK_ESCAPE);
    EXPECT_FALSE(shown("Canvas/pauseScreen"));
    EXPECT_EQ(engine.time().effectiveTimeScale(), 1.0);
}

TEST_F(SdlFrontendTest, EscapeClosesTheControlsCardBeforeThePauseUnderIt) {
    Open(1280, 720);
    GameConstants::currentMode = 1;
    engine.LoadScene("_GamePlay");
    Frames(2);
    Key(SDLK_ESCAPE);
    ASSERT_TRUE(engine.Find("Canvas/pauseScreen")->activeInHierarchy());
    engine.Find("Canvas/pauseScreen/btn.ShowControls")->GetComponent<Button>()->Click();
    ASSERT_TRUE(engine.Find("Canvas/controlsCard")->activeInHierarchy());
    Key(SDLK_ESCAPE);
    EXPECT_FALSE(engine.Find("Canvas/controlsCard")->activeInHierarchy());
    EXPECT_TRUE(engine.Find("Canvas/pauseScreen")->activeInHierarchy());
    EXPECT_EQ(engine.time().timeScale(), 0.00001);
}

TEST_F(SdlFrontendTest, MenusArePlayableWithTheKeyboardAlone) {
    Open(1280, 720);
    engine.LoadScene("_MainMenu");
    Frames(2);
    auto active = [&](const char* path) { return engine.Find(path)->activeInHierarchy(); };
    // The highlight stands on the start screen's first button, PLAY, before any key.
    Picture shot = Snap();
    EXPECT_GT(shot.Count(250, 307, 500, 311, 255, 255, 255, 10), 800) << "a white frame above PLAY";
    EXPECT_GT(shot.Count(250, 311, 500, 315, 20, 22, 28, 10), 800) << "a dark one inside it";
    Key(SDLK_RETURN);
    EXPECT_TRUE(active("Canvas/_LSSobject"));
    Key(SDLK_ESCAPE);
    EXPECT_TRUE(active("Canvas/_MMobject"));
    Key(SDLK_ESCAPE);
    EXPECT_TRUE(active("Canvas/exitPannel"));
    Key(SDLK_ESCAPE);  // closes the question rather than asking it again
    EXPECT_FALSE(active("Canvas/exitPannel"));
    EXPECT_FALSE(engine.application().quitRequested());
}

// The log lines from `from` on that contain `fragment`.
int LinesWith(const Log& log, std::size_t from, const std::string& fragment) {
    int n = 0;
    for (std::size_t i = from; i < log.lines().size(); ++i) n += log.lines()[i].text.find(fragment) != std::string::npos;
    return n;
}

// Each file of a folder with its bytes.
std::map<std::filesystem::path, std::string> FilesIn(const std::filesystem::path& folder) {
    std::map<std::filesystem::path, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

// The waiting customer, seen from the close view of a cab standing in its bay (the camera at its
// resting height), reads as a person at every window size: some 40 px across at 800 x 600 with
// its shadow and waving arm, where it was a blob of 27, and growing with the window. Measured as
// the pixels that change when the figure's body and head are taken away.
TEST_F(SdlFrontendTest, TheWaitingCustomerIsDrawnLargeWhereTheCameraIsClose) {
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{800, 600}, Case{1280, 720}, Case{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Open(c.w, c.h);
        GameConstants::currentMode = 1;
        engine.LoadScene("_GamePlay");
        Frames(3);
        SceneNode* figure = nullptr;
        for (Shape* shape : engine.drawLists().shapes()) {
            SceneNode* parent = shape->node().parent();
            if (shape->art != Shape::Art::Figure || !parent) continue;
            for (std::size_t i = 0; i < parent->childCount(); ++i) {
                if (parent->child(i).tag() == "Customer") figure = parent;
            }
        }
        ASSERT_NE(figure, nullptr) << "no customer waits";
        Camera* camera = Camera::main(engine);
        ASSERT_NE(camera, nullptr);
        Vec3 at = figure->position();
        camera->node().SetPosition({at.x, camera->node().position().y, at.z});
        camera->height = CameraZoom::kRestHeight;
        camera->lookAhead = 0;
        camera->shake = {};
        window->Draw(engine);
        Picture with = Snap();
        figure->child(0).SetActive(false);  // the body
        figure->child(1).SetActive(false);  // the head
        window->Draw(engine);
        Picture without = Snap();
        int x0 = with.w, y0 = with.h, x1 = -1, y1 = -1;
        for (int y = 0; y < with.h; ++y) {
            for (int x = 0; x < with.w; ++x) {
                const unsigned char *a = with.At(x, y), *b = without.At(x, y);
                if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < 24) continue;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        }
        int across = std::max(x1 - x0, y1 - y0) + 1;
        EXPECT_GE(across, 34 * c.h / 600) << "the figure spans " << across << " px";
        // Still a person beside the cab, not a crowd: within a tenth of the window's height.
        EXPECT_LE(across, c.h / 10);
    }
}

TEST_F(SdlFrontendTest, F12SavesAPictureOrSaysWhyScreenshotsAreOffAndTheGameRunsEitherWay) {
    TempDir temp;
    std::ofstream(temp / "file") << "a file where the data directory should be";
    // A folder inside a regular file cannot be made, not even by root.
    for (const std::filesystem::path& folder : {temp / "data" / "screenshots", temp / "file" / "screenshots", temp / "file"}) {
        SCOPED_TRACE(folder.string());
        bool works = folder == temp / "data" / "screenshots";
        std::size_t from = engine.log().lines().size();
        std::string why;
        window.reset();
        window = SdlFrontend::Open({320, 180, false, folder.string()}, why);
        ASSERT_NE(window, nullptr) << why;
        engine.LoadScene("_MainMenu");
        Frames(2);
        EXPECT_EQ(LinesWith(engine.log(), from, "Screenshots: off, " + folder.string() + " cannot be made ("), works ? 0 : 1);
        // The folder comes with the first picture: a player who never takes one finds none.
        if (works) {
            EXPECT_FALSE(std::filesystem::exists(folder));
        }
        Key(SDLK_F12);
        Key(SDLK_F12);
        if (works) {
            std::map<std::filesystem::path, std::string> shots = FilesIn(folder);
            ASSERT_EQ(shots.size(), 2u);
            for (const auto& [file, bytes] : shots) {
                EXPECT_EQ(LinesWith(engine.log(), from, "Screenshots: saved " + file.string()), 1);
                EXPECT_EQ(bytes.substr(1, 3), "PNG");
            }
            // The next run's pictures (here a second window, as another start would open) are
            // new files beside them: the earlier ones stay as they were.
            window.reset();
            window = SdlFrontend::Open({320, 180, false, folder.string()}, why);
            ASSERT_NE(window, nullptr) << why;
            Frames(1);
            Key(SDLK_F12);
            std::map<std::filesystem::path, std::string> after = FilesIn(folder);
            EXPECT_EQ(after.size(), 3u);
            for (const auto& [file, bytes] : shots) EXPECT_EQ(after[file], bytes) << file;
        } else {
            EXPECT_EQ(LinesWith(engine.log(), from, "Screenshots: not saved, " + folder.string() + " cannot be made ("), 2);
            EXPECT_TRUE(engine.Find("Canvas/_MMobject")->activeInHierarchy());  // the menu plays on
        }
    }
    EXPECT_EQ(std::filesystem::file_size(temp / "file"), 41u);  // the file in the way is left as it was

    // A run without a data directory has no folder for pictures: F12 says so.
    std::size_t from = engine.log().lines().size();
    std::string why;
    window.reset();
    window = SdlFrontend::Open({320, 180, false, ""}, why);
    ASSERT_NE(window, nullptr) << why;
    Key(SDLK_F12);
    EXPECT_EQ(LinesWith(engine.log(), from, "Screenshots: not saved, this run has no data directory"), 1);
}

}  // namespace
