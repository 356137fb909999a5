#include <gtest/gtest.h>

#include <cstdlib>

#include "frontend/MapPainter.h"
#include "frontend/SdlFrontend.h"
#include "platform/Engine.h"
#include "platform/MapMarker.h"
#include "platform/ui/CityMap.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "support/OffscreenDrivers.h"

namespace {

// The city map is drawn where a CityMap component is, whatever its node is called, and only
// there. One street runs north-south through the origin, 10 m wide and 400 m long, so on a
// 300-pixel map of 100 m range (there is no player: the map is centred on the origin, north up) it
// is a light band 15 pixels wide down the middle.
class SdlFrontendCityMapTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        UseOffscreenDrivers();
    }
    SdlFrontendCityMapTest() : engine([] {
        EngineOptions o;
        o.echoLog = false;
        return o;
    }()) {
        engine.scenes().Register("maps", [](Scene& s) {
            s.root().AddChild("street").AddComponent<MapMarker>(MapMarker::Kind::Street, Vec3{10, 0, 400});
            SceneNode& canvas = s.root().AddChild("canvas");
            canvas.AddComponent<Canvas>();
            // A plain panel named as the game's map; and the map's component, on a node with another
            // name (drawn last: a large panel drawn over a map hides it, as a dialog would).
            for (auto [name, left, isMap] : {std::tuple{"citymap", 700.0f, false}, std::tuple{"minimap", 100.0f, true}}) {
                SceneNode& node = canvas.AddChild(name);
                node.AddComponent<UiRect>(Vec2{0, 0}, Vec2{left, 100}, Vec2{300, 300}, Vec2{0, 0});
                node.AddComponent<Image>(Color{0.05f, 0.07f, 0.1f, 1});
                if (isMap) node.AddComponent<CityMap>().range = 100;
            }
        });
        engine.LoadScene("maps");
    }
    void SetUp() override {
        std::string why;
        window = SdlFrontend::Open({1280, 720, false, ""}, why);
        ASSERT_NE(window, nullptr) << why;
    }
    // Pixels of the street's colour in a region of the frame drawn last.
    int StreetPixels(int x0, int y0, int x1, int y1) {
        int w = 0, h = 0;
        std::vector<unsigned char> rgba = window->Capture(w, h);
        EXPECT_EQ(w, 1280);
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p = &rgba[static_cast<std::size_t>((y * w + x) * 4)];
                n += std::abs(p[0] - 214) < 12 && std::abs(p[1] - 218) < 12 && std::abs(p[2] - 226) < 12;
            }
        }
        return n;
    }
    void Frame() {
        window->PumpEvents(engine);
        engine.Frame(1.0 / 60);
        window->Draw(engine);
    }

    Engine engine;
    std::unique_ptr<SdlFrontend> window;
};

TEST_F(SdlFrontendCityMapTest, TheMapIsDrawnIntoTheNodeThatCarriesTheComponent) {
    Frame();
    EXPECT_GT(StreetPixels(240, 100, 260, 400), 14 * 290);  // the band down the minimap's middle
    EXPECT_LT(StreetPixels(100, 100, 230, 400), 10);        // and nothing beside it
    EXPECT_EQ(StreetPixels(700, 100, 1000, 400), 0);        // a panel without the component shows no map

    // Hidden with its node, the street leaves the map.
    engine.Find("street")->SetActive(false);
    Frame();
    EXPECT_EQ(StreetPixels(100, 100, 400, 400), 0);
}

// While the target would lie under the map (or within 40 pixels of its edge), the map steps to
// its spare corner; when the target is under that one too, it hides.
TEST_F(SdlFrontendCityMapTest, TheMapStepsAsideFromTheTarget) {
    Frame();
    const std::vector<const UiWidget*>& widgets = engine.ui().Widgets();
    std::size_t index = 0;
    while (index < widgets.size() && !widgets[index]->cityMap) ++index;
    ASSERT_LT(index, widgets.size());
    struct Case {
        const char* what;
        bool hasTarget;
        Vec2 target;
        Vec2 spareOffset;
        bool shown;
        Vec2 min;  // where the map's top left goes
    };
    const Case cases[] = {
        {"no target", false, {}, {600, 0}, true, {100, 100}},
        {"target elsewhere", true, {700, 600}, {600, 0}, true, {100, 100}},
        {"target under it", true, {250, 250}, {600, 0}, true, {700, 100}},
        {"target just off its edge", true, {420, 250}, {600, 0}, true, {700, 100}},
        {"target under both corners", true, {250, 250}, {50, 0}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        widgets[index]->cityMap->spareOffset = c.spareOffset;
        CanvasRect place;
        bool shown = MapPainter::Place(engine, widgets, index, c.hasTarget ? &c.target : nullptr, place);
        EXPECT_EQ(shown, c.shown);
        if (!c.shown) continue;
        EXPECT_FLOAT_EQ(place.min.x, c.min.x);
        EXPECT_FLOAT_EQ(place.min.y, c.min.y);
        EXPECT_FLOAT_EQ(place.size.x, 300);
    }
}

}  // namespace
