#include <gtest/gtest.h>

#include <string>

#include "frontend/CanvasPainter.h"
#include "frontend/SdlFrontend.h"
#include "game/GameConstants.h"
#include "game/PrefKeys.h"
#include "platform/Engine.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "scenes/SceneList.h"
#include "support/OffscreenDrivers.h"

namespace {

// The first-time hint of each mode, as a new player meets it: the title, the body, the controls
// line and the line under the button each fit the box they are laid out in, in the game's font,
// at the scales of an 800 x 600, a 1280 x 720 and a 1920 x 1080 window. A text taller than its
// box spills over the parts above and below it.
TEST(CardTextsFitTest, EachModesHintFitsItsBoxesAtEveryWindowSize) {
    UseOffscreenDrivers();
    EngineOptions options;
    options.echoLog = false;
    options.assetsDirectory = PIZZACAB_ASSETS_DIR;
    DeclareGameSettings(options.settings);
    options.settings.Set("networkReachability", std::string("offline"));
    Engine engine(options);
    RegisterScenes(engine.scenes());
    std::string why;
    std::unique_ptr<SdlFrontend> window = SdlFrontend::Open({1280, 720, false, ""}, why);
    ASSERT_NE(window, nullptr) << why;
    CanvasPainter painter(window->renderer());
    for (int mode = 1; mode <= 4; ++mode) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        GameConstants::currentMode = mode;
        engine.LoadScene("_GamePlay");
        for (int i = 0; i < 10; ++i) engine.Frame(1.0 / 60);
        ASSERT_TRUE(engine.Find("Canvas/modeHint/hintScreen")->activeInHierarchy());
        for (const char* label : {"hintTitle", "hintText", "hintControls", "hintPress"}) {
            const SceneNode& node = *engine.Find(std::string("Canvas/modeHint/hintScreen/hintPanel/") + label);
            const Text& text = *node.GetComponent<Text>();
            CanvasRect box = UiRect::RectOf(node);
            for (float scale : {0.625f, 1.0f, 1.5f}) {
                Vec2 size = painter.TextSize(text.text, text.fontSize, box.size.x, scale);
                ASSERT_GT(size.y, 0) << label;
                EXPECT_LE(size.y, box.size.y * scale) << label << " at scale " << scale << ": \"" << text.text << "\"";
                EXPECT_LE(size.x, box.size.x * scale) << label << " at scale " << scale;
            }
        }
    }
}

}  // namespace
