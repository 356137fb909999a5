/*
 * Sends pointer input to a small canvas and checks which button gets the click, how widgets stack,
 * and how fades and sliders change their values. The fixture's buttons append their names to one
 * shared list, so a test compares the order and number of clicks in one go. Changes to the scene
 * come first, then the pointer input, then a frame, and the results are read after that. The
 * slider test needs no canvas and builds its own engine.
 */
#include <functional>

#include "EngineFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiRect.h"

namespace {

class UiTest : public EngineTest {
protected:
    // The order of the AddChild calls matters: a later sibling lies above an earlier one, so Over
    // covers Under where they overlap, and the panel, once shown, covers Corner.
    void SetUp() override {
        Load("ui", [this](Scene& s) {
            SceneNode& canvas = s.root().AddChild("canvas");
            canvas.AddComponent<Canvas>();
            under = &AddButton(canvas, "btn.Under", {640, 360});
            over = &AddButton(canvas, "btn.Over", {660, 360});  // overlaps the right part of Under
            corner = &AddButton(canvas, "btn.Corner", {50, 50});
            SceneNode& panel = canvas.AddChild("panel");  // drawn over the corner button
            panel.AddComponent<UiRect>(Vec2{0, 0}, Vec2{0, 0}, Vec2{200, 200}, Vec2{0, 0});
            panel.AddComponent<Image>(Color{0, 0, 0, 0.5f});
            panel.SetActive(false);
        });
    }
    // A button is 100 by 60 around its centre, so Under spans x 590 to 690 and Over 610 to 710. A
    // tap at x 600 meets Under alone, one at 680 both.
    Button& AddButton(SceneNode& canvas, const std::string& name, Vec2 centre) {
        SceneNode& node = canvas.AddChild(name);
        node.AddComponent<UiRect>(Vec2{0, 0}, centre, Vec2{100, 60});
        Button& b = node.AddComponent<Button>();
        b.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    void Tap(Vec2 p) {
        engine.input().PointerTap(p);
        Frames(1);
    }

    Button *under = nullptr, *over = nullptr, *corner = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(UiTest, TapGoesToTheTopmostActiveInteractableButton) {
    Tap({600, 360});  // only Under
    Tap({680, 360});  // both: Over is the later sibling, drawn on top
    EXPECT_EQ(clicks, (std::vector<std::string>{"btn.Under", "btn.Over"}));

    over->interactable = false;  // a disabled button still covers what is under it
    Tap({680, 360});
    over->node().SetActive(false);  // a hidden one does not
    Tap({680, 360});
    Tap({1000, 100});  // nothing there
    // Of the last three taps one adds a name: the disabled Over swallows the first, the second
    // falls through to Under, and the third meets no button.
    EXPECT_EQ(clicks, (std::vector<std::string>{"btn.Under", "btn.Over", "btn.Under"}));
}

TEST_F(UiTest, PressFirstOfTakesTheRolesInOrderAndOnlyPressableButtons) {
    under->role = ButtonRole::Resume;
    over->role = ButtonRole::Pause;  // corner keeps None
    struct Case {
        const char* what;
        std::function<void()> change;
        bool pressedOne;
        const char* clicked;
    };
    for (const Case& c : std::vector<Case>{
             {"the first role given wins", [] {}, true, "btn.Over"},
             {"a disabled button is passed over", [this] { over->interactable = false; }, true, "btn.Under"},
             {"so is a hidden one", [this] { over->node().SetActive(false); }, true, "btn.Under"},
             {"none of the roles can be pressed", [this] {
                  under->node().SetActive(false);
                  over->interactable = false;
              },
              false, ""},
         }) {
        SCOPED_TRACE(c.what);
        // The cases share one scene, so both buttons are restored first; otherwise one case's
        // change would carry over into the next.
        for (Button* b : {under, over}) {
            b->node().SetActive(true);
            b->interactable = true;
        }
        clicks.clear();
        c.change();
        // Pause is asked for first, so Over wins while it can be pressed, although Under is the
        // earlier sibling and its role is in the list too.
        EXPECT_EQ(engine.ui().PressFirstOf({ButtonRole::Pause, ButtonRole::Resume}), c.pressedOne);
        // The return value does not tell which button was pressed, so the clicks are compared too.
        // They arrive within the call, without a frame.
        EXPECT_EQ(clicks, *c.clicked ? std::vector<std::string>{c.clicked} : std::vector<std::string>{});
    }
    // Every button without a role has None: a key never stands for it.
    EXPECT_FALSE(engine.ui().PressFirstOf({ButtonRole::None}));
    EXPECT_FALSE(engine.ui().Shows(ButtonRole::None));
}

TEST_F(UiTest, ShowsCountsShownButtonsPressableOrNot) {
    over->role = ButtonRole::Accelerate;
    EXPECT_TRUE(engine.ui().Shows(ButtonRole::Accelerate));
    // Unlike PressFirstOf, which passes over a disabled button, Shows still counts it; hiding the
    // button is what ends it.
    over->interactable = false;
    EXPECT_TRUE(engine.ui().Shows(ButtonRole::Accelerate));
    over->node().SetActive(false);
    EXPECT_FALSE(engine.ui().Shows(ButtonRole::Accelerate));
    EXPECT_FALSE(engine.ui().Shows(ButtonRole::Brake));
}

TEST_F(UiTest, PanelImageAboveAButtonTakesTheTap) {
    engine.Find("canvas/panel")->SetActive(true);
    Tap({50, 50});
    EXPECT_TRUE(clicks.empty());
    // An Image with no button of its own stops a tap while this flag is set, even when half
    // transparent.
    engine.Find("canvas/panel")->GetComponent<Image>()->raycastTarget = false;
    Tap({50, 50});
    EXPECT_EQ(clicks, (std::vector<std::string>{"btn.Corner"}));
}

TEST_F(UiTest, AButtonShownAgainKeepsItsPlaceUnderItsLaterSiblings) {
    under->node().SetActive(false);
    under->node().SetActive(true);  // listed again after Over, yet still drawn beneath it
    Tap({680, 360});
    // x 680 lies in both buttons, so Under would be clicked here if the order of enabling decided
    // the hit.
    EXPECT_EQ(clicks, (std::vector<std::string>{"btn.Over"}));
}

TEST_F(UiTest, CanvasesDrawBySortingOrderAndANodeMovedOffTheCanvasTakesNoTaps) {
    // A second canvas whose backdrop covers the screen; its sortingOrder is set once it is live,
    // as the ad screen sets its own.
    SceneNode& cover = engine.activeScene()->root().AddChild("cover");
    cover.AddComponent<Canvas>();
    SceneNode& backdrop = cover.AddChild("backdrop");
    backdrop.AddComponent<Image>(Color{0, 0, 0, 1});
    Tap({600, 360});  // the same sortingOrder: the later canvas covers the first
    cover.GetComponent<Canvas>()->sortingOrder = -1;
    Tap({600, 360});  // now beneath it
    cover.GetComponent<Canvas>()->sortingOrder = 1;
    Tap({600, 360});
    // Three taps give one click: the backdrop takes the first as the later canvas and the third by
    // its higher order, and Under gets the one made at -1.
    EXPECT_EQ(clicks, (std::vector<std::string>{"btn.Under"}));

    // Moved out of every canvas, the backdrop is neither drawn nor hit; moved back, it is both.
    backdrop.SetParent(engine.activeScene()->root());
    Tap({600, 360});
    auto drawn = [&] {
        std::vector<std::string> names;
        for (const UiWidget* w : engine.ui().Widgets()) names.push_back(w->node->name());
        return names;
    };
    EXPECT_EQ(drawn(), (std::vector<std::string>{"btn.Under", "btn.Over", "btn.Corner"}));
    backdrop.SetParent(cover);
    Tap({600, 360});
    // The cover still has sortingOrder 1, so the backdrop comes last, on top, and has just taken
    // the tap. The panel is hidden and so not listed.
    EXPECT_EQ(drawn(), (std::vector<std::string>{"btn.Under", "btn.Over", "btn.Corner", "backdrop"}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"btn.Under", "btn.Under"}));
}

TEST_F(UiTest, ReleaseOutsideThePressedButtonIsNoClick) {
    engine.input().PointerDown({600, 360});
    Frames(1);
    EXPECT_TRUE(under->pressed());
    engine.input().PointerUp({1000, 100});
    Frames(1);
    EXPECT_FALSE(under->pressed());
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiTest, ImageFadesOverGameTime) {
    SceneNode& panel = *engine.Find("canvas/panel");
    panel.SetActive(true);
    Image& image = *panel.GetComponent<Image>();
    image.FadeTo(0, 2.0);
    // These 60 frames make up half of the two-second fade, so the opacity is halfway from 1 to 0.
    Frames(60);
    EXPECT_NEAR(image.opacity(), 0.5f, 0.02f);
    engine.time().SetTimeScale(0);
    Frames(60);
    EXPECT_NEAR(image.opacity(), 0.5f, 0.02f);
    engine.time().SetTimeScale(1);
    // One frame more than the second half needs, so that rounding in the summed time cannot leave
    // the fade just short of the exact 0 expected below.
    Frames(61);
    EXPECT_EQ(image.opacity(), 0.0f);
}

TEST(SliderTest, ValueIsClampedAndRoundedAndChangesAreReported) {
    Engine engine{[] {
        EngineOptions o;
        o.echoLog = false;
        return o;
    }()};
    engine.scenes().Register("s", [](Scene&) {});
    engine.LoadScene("s");
    SceneNode& node = engine.activeScene()->root().AddChild("slider");
    Slider& slider = node.AddComponent<Slider>(0.0f, 100.0f, 10.0f);
    std::vector<float> changes;
    slider.AddListener([&](float v) { changes.push_back(v); });
    slider.SetValue(150);
    slider.SetValue(150);
    slider.wholeNumbers = true;
    slider.SetValue(42.6f);
    // Three calls give two reports: 150 is clamped to 100, the second 150 changes nothing and
    // stays silent, and 42.6 is rounded to 43.
    EXPECT_EQ(changes, (std::vector<float>{100, 43}));
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.43f);
}

}  // namespace
