#include <functional>
#include <string>
#include <vector>

#include "GamePlayFixture.h"
#include "ads/AdsIds_Vok.h"
#include "game/PrefKeys.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"

namespace {

bool Inside(const CanvasRect& in, const CanvasRect& out) {
    return in.min.x >= out.min.x && in.min.y >= out.min.y && in.min.x + in.size.x <= out.min.x + out.size.x &&
           in.min.y + in.size.y <= out.min.y + out.size.y;
}
bool Overlap(const CanvasRect& a, const CanvasRect& b) {
    return a.min.x < b.min.x + b.size.x && b.min.x < a.min.x + a.size.x && a.min.y < b.min.y + b.size.y &&
           b.min.y < a.min.y + a.size.y;
}

// Where the screens lie on the canvas as the rules open and close them: those of play, and the
// menus' that ask for ads.
class ScreenLayoutTest : public GamePlayTest {
protected:
    explicit ScreenLayoutTest(const char* reachability = "offline") : GamePlayTest(reachability) {}

    CanvasRect Rect(const std::string& path) { return UiRect::RectOf(Node(path)); }
    // The beginner's test (or another) started, its objective card up.
    void StartTest(int test) {
        engine.prefs().SetInt(PrefKeys::SelectedDrivingTest, test);
        Start(2);
        for (int i = 0; i < 600 && !Active("Canvas/objectiveScreen"); ++i) Frames(1);
        ASSERT_TRUE(Active("Canvas/objectiveScreen"));
    }
    // The level's end as the rules show it, past a licence's 3 s and the 2 s after.
    void CompleteLevel() {
        game().LevelComplete();
        Seconds(5.2);
        ASSERT_TRUE(Active("Canvas/levelcompleteScreen"));
    }
    // The active buttons on a screen, directly or on its cards.
    std::vector<const Button*> ButtonsOn(const std::string& screen) {
        std::vector<const Button*> found;
        Collect(Node(screen), found);
        return found;
    }

private:
    static void Collect(const SceneNode& node, std::vector<const Button*>& found) {
        for (std::size_t i = 0; i < node.childCount(); ++i) {
            const SceneNode& child = node.child(i);
            if (!child.activeInHierarchy()) continue;
            if (const Button* b = child.GetComponent<Button>()) found.push_back(b);
            Collect(child, found);
        }
    }
};

// The objective card stays on while a modal card opens over it (its text goes on revealing
// where it was), so it must lie wholly under that card, with no edge showing beside it; once the
// modal card has gone it stands aside again, clear of the middle of the screen.
TEST_F(ScreenLayoutTest, TheObjectiveCardHidesWhollyUnderEveryCardThatOpensOverIt) {
    struct Cover {
        const char* name;
        bool freshPlayer;  // the first-time hint comes with the level
        std::function<void()> open;
        const char* card;
        std::function<void()> close;  // null: the level is over
    };
    const Cover covers[] = {
        {"the pause", false, [this] { Click("btn.Pause"); }, "pauseScreen/pausePanel",
         [this] { Click("pauseScreen/btn.Resume"); }},
        {"the controls", false,
         [this] { Click("btn.Pause"), Click("pauseScreen/btn.ShowControls"); }, "controlsCard/controlsPanel",
         nullptr},
        {"the first-time hint", true, [] {}, "hintScreen/hintPanel",
         [this] { Click("btn.DismissHint"); }},
        {"a failed level", false, [this] { game().LevelFailed(), Seconds(2.1); }, "levelfailScreen/failPanel",
         nullptr},
        {"the licence", false, [this] { game().LevelComplete(), Seconds(0.1); },
         "beginnerDrivingLicense/licenceCard", nullptr},
        {"the level's end", false, [this] { CompleteLevel(); }, "levelcompleteScreen/completePanel", nullptr},
        {"the rating prompt", false, [this] { CompleteLevel(), Click("btn.ShowRateScreen"); },
         "rateScreen/ratePanel", nullptr},
    };
    const CanvasRect middle{{440, 160}, {400, 400}};  // where the taxi drives, and the arrow round it
    for (const Cover& c : covers) {
        SCOPED_TRACE(c.name);
        MarkHintsSeen(!c.freshPlayer);
        StartTest(1);
        if (!c.freshPlayer) {
            EXPECT_FALSE(Overlap(Rect("objectivePanel"), middle));
        }
        c.open();
        Frames(1);
        ASSERT_TRUE(Active(c.card));
        ASSERT_TRUE(Active("objectivePanel"));
        EXPECT_TRUE(Inside(Rect("objectivePanel"), Rect(c.card)));
        if (!c.close) continue;
        c.close();
        Frames(1);
        ASSERT_TRUE(Active("objectivePanel"));
        EXPECT_FALSE(Overlap(Rect("objectivePanel"), middle));
    }
}

// After the last test there is no next level: the rules hide Next, and the card closes up so that
// its place is not left empty. Whichever test, a button stands where Next would, and no two
// buttons of the card overlap.
TEST_F(ScreenLayoutTest, TheLevelCompleteCardLeavesNoHoleWhereNextWouldBe) {
    for (int test : {1, 2, 3}) {
        SCOPED_TRACE(test);
        StartTest(test);
        CompleteLevel();
        EXPECT_EQ(Active("levelcompleteScreen/btn.NextLevel"), test < 3);
        Vec2 top = Rect("levelcompleteScreen/btn.NextLevel").center();
        std::vector<const Button*> buttons = ButtonsOn("levelcompleteScreen");
        int atTop = 0;
        for (const Button* b : buttons) atTop += UiRect::RectOf(b->node()).Contains(top);
        EXPECT_EQ(atTop, 1);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            for (std::size_t j = i + 1; j < buttons.size(); ++j) {
                EXPECT_FALSE(Overlap(UiRect::RectOf(buttons[i]->node()), UiRect::RectOf(buttons[j]->node())))
                    << buttons[i]->node().name() << " and " << buttons[j]->node().name();
            }
        }
        if (test == 3) {
            EXPECT_TRUE(UiRect::RectOf(Node("levelcompleteScreen/btn.Home")).Contains(top));
        }
    }
}

// A gain or a loss pops up beside its panel, on a badge of its own: never over the total it
// adds to, and on the panel's row.
TEST_F(ScreenLayoutTest, GainsAndLossesStandBesideTheirPanelsNotOverThem) {
    Start(1);
    for (auto [panel, label] : {std::pair{"Coins", "coinsGain"}, std::pair{"XP", "xpGain"}, std::pair{"XP", "xpLoss"}}) {
        SCOPED_TRACE(label);
        CanvasRect p = Rect(std::string("Canvas/") + panel), l = Rect(std::string(panel) + "/" + label);
        EXPECT_FALSE(Overlap(p, l));
        EXPECT_FLOAT_EQ(l.center().y, p.center().y);
        EXPECT_LT(l.min.x - (p.min.x + p.size.x), 12) << "apart from its panel";
    }
    EXPECT_TRUE(Inside(Rect("coinsGain/plus"), Rect("Coins/coinsGain")));
}

class LoadingAdLayoutTest : public ScreenLayoutTest {
protected:
    LoadingAdLayoutTest() : ScreenLayoutTest("online") {}
};

// Each screen that asks for an interstitial shows "Loading ad..." as it opens; the panel never
// lies over a button of the screen, least of all the one the player is about to press.
TEST_F(LoadingAdLayoutTest, LoadingAdNeverLiesOverAButtonOfItsScreen) {
    struct Case {
        const char* screen;
        std::function<void()> open;
        bool inPlay = true;
    };
    auto menu = [this] {
        engine.LoadScene("_MainMenu");
        Frames(1);
    };
    const Case cases[] = {
        // The start screen asks from its second showing in a run on: after an ad has shown.
        {"_MMobject", [menu] { AdsIds_Vok::adsCount = 1, menu(); }, false},
        {"_LSSobject", [this, menu] { menu(), Click("btn.PlayLevelSelection"); }, false},
        {"pauseScreen", [this] { Click("btn.Pause"); }},
        {"levelcompleteScreen",
         [this] {
             game().LevelComplete();
             for (int i = 0; i < 600 && !Active("Canvas/levelcompleteScreen"); ++i) Frames(1);
         }},
        {"levelfailScreen", [this] { game().LevelFailed(), Seconds(2.1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        if (c.inPlay) {
            Start(1);
            Seconds(0.5);
        }
        c.open();
        const std::string panel = std::string(c.screen) + "/AdsLoadPannel/card";
        ASSERT_TRUE(Active(panel));
        std::vector<const Button*> buttons = ButtonsOn(c.screen);
        ASSERT_FALSE(buttons.empty());
        for (const Button* b : buttons) EXPECT_FALSE(Overlap(Rect(panel), UiRect::RectOf(b->node()))) << b->node().name();
    }
}

}  // namespace
