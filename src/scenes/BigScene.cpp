/*
 * Builds the whole scene in code: a grid of 60 by 60 box blocks on one ground shape, the main
 * camera, and a canvas with a title and three buttons. Two buttons call the Example component,
 * which sits on a node of its own, and the third loads the main menu through the loading screen.
 */
#include "scenes/BigScene.h"

#include <string>

#include "menus/Example.h"
#include "platform/Camera.h"
#include "platform/LoadingScreen.h"
#include "platform/Scene.h"
#include "platform/Shape.h"
#include "platform/ui/UiRect.h"
#include "scenes/detail/UiBuilder.h"

namespace {

constexpr int kBlocksEachWay = 60;
constexpr float kBlock = 24;  // metres from one block's centre to the next

}  // namespace

void BuildBigScene(Scene& scene) {
    SceneNode& root = scene.root();
    SceneNode& sprawl = root.AddChild("sprawl");
    // Half the grid's side: 60 * 24 / 2 = 720 metres. The ground, the block positions and the
    // camera's height and far plane all follow from it.
    float half = kBlocksEachWay * kBlock / 2;
    SceneNode& ground = sprawl.AddChild("ground");
    ground.AddComponent<Shape>(Shape::Kind::Box, Vec3{half * 2 + kBlock, 0, half * 2 + kBlock}, Color{0.25f, 0.26f, 0.28f, 1},
                               Shape::kGround);
    for (int i = 0; i < kBlocksEachWay; ++i) {
        for (int j = 0; j < kBlocksEachWay; ++j) {
            SceneNode& block = sprawl.AddChild("block." + std::to_string(i) + "." + std::to_string(j));
            // Centres run from -720 to 696, and the ground reaches 732 each way, so the outermost
            // blocks still stand on it.
            block.SetLocalPosition({i * kBlock - half, 0, j * kBlock - half});
            // Along a row, one block in eleven is a park; block 1, 2 is one, as 7 + 26 = 33.
            bool park = (i * 7 + j * 13) % 11 == 0;
            float shade = 0.45f + 0.05f * static_cast<float>((i * 3 + j * 5) % 7);
            // Buildings are 6 to 30 metres high in steps of 3; a park is flat.
            block.AddComponent<Shape>(Shape::Kind::Box, Vec3{18, 0, 18},
                                      park ? Color{0.3f, 0.6f, 0.3f, 1} : Color{shade, shade * 0.92f, shade * 0.85f, 1},
                                      park ? Shape::kGround : Shape::kBuilding, park ? 0.0f : 6.0f + (i + j) % 9 * 3.0f);
        }
    }
    SceneNode& camera = root.AddChild("BigSceneCamera");
    camera.SetTag(Camera::kMainCameraTag);
    Camera& view = camera.AddComponent<Camera>();
    view.height = half * 1.1f;
    view.farClipPlane = half * 4;

    SceneNode& canvas = root.AddChild("Canvas");
    canvas.AddComponent<Canvas>();
    ui::Label(canvas, "title", "BigScene", {{0.5f, 0}, {0, 50}, {600, 60}}, 44, ui::palette::kTaxiYellow);
    Example& example = root.AddChild("Example").AddComponent<Example>();
    // The captured reference names the component itself, so it outlives this function but not the
    // component.
    ui::MakeButton(canvas, "btn.Loadlevel", "Load again", {{0, 1}, {170, -60}, {280, 64}}, [&example] { example.Loadlevel(); });
    ui::MakeButton(canvas, "btn.Loadlevel2", "Load and hold", {{0, 1}, {470, -60}, {280, 64}},
                   [&example] { example.Loadlevel2(); });
    ui::MakeButton(canvas, "btn.MainMenu", "Main menu", {{1, 1}, {-170, -60}, {280, 64}},
                   [] { LoadingScreen::Load("_MainMenu", false, "LoadScreen"); });
}
