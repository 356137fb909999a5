#include <gtest/gtest.h>

#include <cstdlib>

#include "frontend/SdlFrontend.h"
#include "platform/Engine.h"
#include "platform/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "support/OffscreenDrivers.h"
#include "support/PictureBytes.h"
#include "support/PixelCount.h"

namespace {

constexpr int kClearR = 46, kClearG = 52, kClearB = 58;  // the colour behind everything

// Pictures on the canvas, drawn in a window of SDL's offscreen video driver. The window is
// 1280 x 720, so canvas pixels are window pixels; images stand at (100, 100), 400 x 200.
class SdlFrontendSpriteTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        UseOffscreenDrivers();
    }
    SdlFrontendSpriteTest() : engine([] {
        EngineOptions o;
        o.echoLog = false;
        return o;
    }()) {
        engine.scenes().Register("pictures", [this](Scene& s) {
            SceneNode& canvas = s.root().AddChild("canvas");
            canvas.AddComponent<Canvas>();
            for (const char* name : {"first", "second", "third"}) {
                SceneNode& node = canvas.AddChild(name);
                node.AddComponent<UiRect>(Vec2{0, 0}, Vec2{100, 100}, Vec2{400, 200}, Vec2{0, 0});
                images.push_back(&node.AddComponent<Image>(Color{1, 1, 1, 1}));
                images.back()->enabled = false;
            }
        });
        engine.LoadScene("pictures");
    }
    void SetUp() override {
        std::string why;
        window = SdlFrontend::Open({1280, 720, false, ""}, why);
        ASSERT_NE(window, nullptr) << why;
    }

    static std::shared_ptr<const Sprite> Make(const Pixels& pixels) {
        Log log;
        log.SetEcho(false);
        return Sprite::Decode(PngBytes(pixels), "test picture", log);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            window->PumpEvents(engine);
            engine.Frame(1.0 / 60);
            window->Draw(engine);
        }
    }
    // How many pixels of a region are within `tolerance` of a colour, in the frame drawn last.
    int Count(int x0, int y0, int x1, int y1, int r, int g, int b, int tolerance = 12) {
        int w = 0, h = 0;
        std::vector<unsigned char> rgba = window->Capture(w, h);
        EXPECT_EQ(w, 1280);
        return CountNear(rgba, w, x0, y0, x1, y1, r, g, b, tolerance);
    }

    Engine engine;
    std::vector<Image*> images;
    std::unique_ptr<SdlFrontend> window;
};

TEST_F(SdlFrontendSpriteTest, APictureFillsItsImagesRectTheRightWayUp) {
    // Quarters of four colours: a picture drawn mirrored, upside down, in the wrong place or
    // as a flat colour shows other colours in the quarters of the rect.
    Pixels quarters = Pixels::Filled(8, 8, 0, 0, 0);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            if (y < 4) {
                x < 4 ? quarters.Set(x, y, 220, 40, 40) : quarters.Set(x, y, 40, 60, 220);
            } else {
                x < 4 ? quarters.Set(x, y, 40, 200, 60) : quarters.Set(x, y, 230, 210, 40);
            }
        }
    }
    images[0]->sprite = Make(quarters);
    images[0]->enabled = true;
    Frames(1);
    // Each texel is 50 x 25 pixels: regions well inside a quarter show its colour alone.
    const int area = 140 * 60;
    EXPECT_EQ(Count(110, 110, 250, 170, 220, 40, 40), area) << "top left";
    EXPECT_EQ(Count(350, 110, 490, 170, 40, 60, 220), area) << "top right";
    EXPECT_EQ(Count(110, 230, 250, 290, 40, 200, 60), area) << "bottom left";
    EXPECT_EQ(Count(350, 230, 490, 290, 230, 210, 40), area) << "bottom right";
    // Scaled to the rect, not beyond it.
    EXPECT_EQ(Count(80, 100, 96, 300, kClearR, kClearG, kClearB), 16 * 200) << "left of the rect";
    EXPECT_EQ(Count(100, 304, 500, 320, kClearR, kClearG, kClearB), 400 * 16) << "below the rect";

    // Filled to a half, the left half of the picture shows where it was, not all of it squeezed.
    images[0]->fillAmount = 0.5f;
    Frames(1);
    EXPECT_EQ(Count(110, 110, 250, 170, 220, 40, 40), area) << "top left";
    EXPECT_EQ(Count(110, 230, 250, 290, 40, 200, 60), area) << "bottom left";
    EXPECT_EQ(Count(310, 100, 500, 300, kClearR, kClearG, kClearB), 190 * 200) << "the right half";
}

TEST_F(SdlFrontendSpriteTest, TheImagesColourTintsItsOpacityFadesAndItsFillCutsThePicture) {
    images[0]->sprite = Make(Pixels::Filled(4, 4, 255, 255, 255));
    images[0]->enabled = true;
    struct Case {
        const char* what;
        Color color;
        float opacity, fill;
        int left[3], right[3];  // the colours seen in the left and right halves of the rect
        Color track{0, 0, 0, 0};
    };
    const int faded[3] = {(255 + kClearR) / 2, (255 + kClearG) / 2, (255 + kClearB) / 2};
    const Case cases[] = {
        {"white shows the picture as it is", {1, 1, 1, 1}, 1, 1, {255, 255, 255}, {255, 255, 255}},
        {"an orange tint", {1, 0.5f, 0, 1}, 1, 1, {255, 128, 0}, {255, 128, 0}},
        {"half opacity", {1, 1, 1, 1}, 0.5f, 1, {faded[0], faded[1], faded[2]}, {faded[0], faded[1], faded[2]}},
        {"half the colour's alpha", {1, 1, 1, 0.5f}, 1, 1, {faded[0], faded[1], faded[2]}, {faded[0], faded[1], faded[2]}},
        {"filled to a half", {1, 1, 1, 1}, 1, 0.5f, {255, 255, 255}, {kClearR, kClearG, kClearB}},
        {"not filled", {1, 1, 1, 1}, 1, 0, {kClearR, kClearG, kClearB}, {kClearR, kClearG, kClearB}},
        {"filled to a half on its track", {1, 1, 1, 1}, 1, 0.5f, {255, 255, 255}, {0, 0, 255}, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        images[0]->color = c.color;
        images[0]->SetOpacity(c.opacity);
        images[0]->fillAmount = c.fill;
        images[0]->track = c.track;
        Frames(1);
        const int half = 180 * 180;
        EXPECT_EQ(Count(110, 110, 290, 290, c.left[0], c.left[1], c.left[2]), half) << "left half";
        EXPECT_EQ(Count(310, 110, 490, 290, c.right[0], c.right[1], c.right[2]), half) << "right half";
    }
}

TEST_F(SdlFrontendSpriteTest, ASpritesTextureIsMadeOnceAndFreedWhenTheSpriteIsGone) {
    std::shared_ptr<const Sprite> shared = Make(Pixels::Filled(4, 4, 255, 0, 0));
    for (Image* image : images) image->enabled = true;
    images[0]->sprite = shared;
    images[1]->sprite = shared;
    images[2]->sprite = Make(Pixels::Filled(4, 4, 0, 0, 255));
    Frames(3);
    EXPECT_EQ(window->spriteTextureCount(), 2u) << "one texture per sprite, however many images show it";

    images[2]->sprite = nullptr;  // that sprite's last holder
    Frames(1);
    EXPECT_EQ(window->spriteTextureCount(), 1u);

    images[1]->sprite = nullptr;
    images[0]->enabled = false;  // still held, though not drawn: the texture stays for its return
    Frames(1);
    EXPECT_EQ(window->spriteTextureCount(), 1u);

    images[0]->sprite = nullptr;
    shared.reset();
    Frames(1);
    EXPECT_EQ(window->spriteTextureCount(), 0u);
}

}  // namespace
