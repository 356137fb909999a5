#include "scenes/GamePlayScene.h"

#include <cstdio>

#include "game/GameConstants.h"
#include "game/GamePlayScript.h"
#include "game/LevelRun.h"
#include "game/PrefKeys.h"
#include "game/TimerScript.h"
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "platform/Effects.h"
#include "platform/Engine.h"
#include "platform/SceneLoadError.h"
#include "platform/Shape.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/VehicleController.h"
#include "platform/WaypointMover.h"
#include "platform/ui/UiRect.h"
#include "scenes/CityBuilder.h"
#include "scenes/CityPlan.h"
#include "scenes/GamePlayScreens.h"
#include "scenes/LevelContent.h"
#include "scenes/TaxiFleet.h"
#include "scenes/detail/SaveNoticeLine.h"
#include "world/Autopilot.h"
#include "world/BrakeLights.h"
#include "world/CameraFollowPlayer.h"
#include "world/CameraZoom.h"
#include "world/CrashSparks.h"
#include "world/PlayerTriggerHandler.h"
#include "world/SkidMarks.h"
#include "world/SpawnHandler.h"
#include "world/TaxiModel.h"

namespace {

constexpr int kMissions = 5;
constexpr int kCallLines = static_cast<int>(std::tuple_size_v<decltype(GameConstants::conversation)>);

std::vector<AudioClipRef> Voices(AudioSystem& audio, const char* voice) {
    std::vector<AudioClipRef> clips;
    for (int line = 1; line <= kCallLines; ++line) {
        char path[64];
        std::snprintf(path, sizeof path, "sounds/conversation_%s_%02d.ogg", voice, line);
        clips.push_back(audio.LoadClip(path));
    }
    return clips;
}

// Where each mission's caller stands in the call scenery, and the camera that looks at them.
void BuildCallScenery(SceneNode& callingscene, GamePlayScript& c, int selectedMission) {
    for (int mission = 1; mission <= kMissions; ++mission) {
        Vec3 at{static_cast<float>(mission - 3) * 40.0f, 0, -400};
        SceneNode& caller = callingscene.AddChild("caller." + std::to_string(mission));
        caller.SetLocalPosition(at);
        Animator& animator = caller.AddComponent<Animator>();
        animator.SetBool("idle", false);  // talking on the phone
        Shape& body = caller.AddComponent<Shape>(Shape::Kind::Circle, Vec3{1.2f, 0, 1.2f}, Color{0.85f, 0.35f, 0.3f, 1}, Shape::kFigure);
        body.art = Shape::Art::Figure;
        body.variant = 3 + mission % 3;  // the painter's looks: man, oldman, boy
        Shape& head = caller.AddChild("head").AddComponent<Shape>(Shape::Kind::Circle, Vec3{0.6f, 0, 0.6f}, Color{0.92f, 0.76f, 0.6f, 1},
                                                                  Shape::kFigure);
        head.art = Shape::Art::Head;
        head.variant = body.variant;
        SceneNode& phone = caller.AddChild("phone");
        phone.SetLocalPosition({0.45f, 0, 0.2f});
        phone.AddComponent<Shape>(Shape::Kind::Box, Vec3{0.25f, 0, 0.45f}, Color{0.1f, 0.1f, 0.12f, 1}, Shape::kFigure);
        SceneNode& counter = caller.AddChild("counter");
        counter.SetLocalPosition({0, 0, 2.0f});
        counter.AddComponent<Shape>(Shape::Kind::Box, Vec3{5, 0, 1.2f}, Color{0.55f, 0.35f, 0.2f, 1}, Shape::kBuilding, 1);
        SceneNode& oven = caller.AddChild("oven");
        oven.SetLocalPosition({-3, 0, -2.5f});
        oven.AddComponent<Shape>(Shape::Kind::Box, Vec3{2, 0, 1.5f}, Color{0.75f, 0.3f, 0.15f, 1}, Shape::kBuilding, 1.5f);
        c.anim.push_back(&animator);

        SceneNode& camera = callingscene.AddChild("cousCam." + std::to_string(mission));
        camera.SetLocalPosition(at);
        Camera& view = camera.AddComponent<Camera>();
        view.height = 3.5f;  // close on the caller
        camera.SetActive(mission == selectedMission && GameConstants::currentMode == 4);  // a mission's call only
        c.cousCam.push_back(&camera);
    }
}

}  // namespace

void BuildGamePlayScene(Scene& scene) {
    Engine& engine = scene.root().engine();
    AudioSystem& audio = engine.audio();
    SceneNode& root = scene.root();

    // Every level stands on the city: one that does not load (a CityError naming the file and
    // the line) fails the scene's load before anything is built, and the engine keeps the scene
    // that shows; through the loading screen, the player reads why.
    CityPlan plan;
    try {
        plan = LoadCity((engine.assetsDirectory() / "city" / "city.txt").string());
    } catch (const CityError& e) {
        throw SceneLoadError("The city map could not be read.", e.what());
    }
    RoadGrid grid;
    for (int i = 0; i <= plan.columns; ++i) grid.xs.push_back(plan.StreetX(i));
    for (int j = 0; j <= plan.rows; ++j) grid.zs.push_back(plan.StreetZ(j));
    grid.lane = plan.OuterLane();

    // The city first: its spawn handler wakes before the controller, as a level needs.
    SceneNode& map = root.AddChild("map");
    SceneNode& traffic = root.AddChild("traffic");
    SceneNode& waypointSystem = root.AddChild("waypointSystem");
    std::vector<SceneNode*> taxis = BuildTaxis(root, {});
    CityNodes city = BuildCity(root, plan, map, traffic, waypointSystem);
    // Traffic keeps its distance from the taxi as from a car ahead (only the one that is out
    // counts: the others are switched off).
    if (auto* system = waypointSystem.GetComponent<WaypointSystem>()) {
        for (SceneNode* taxi : taxis) system->AddObstacle(*taxi, kTaxiBody * 0.5f);
    }
    LevelContent content = BuildLevelContent(root, *city.sites, plan);
    SpawnHandler& spawner = city.spawnHandler->AddComponent<SpawnHandler>();
    spawner.taxiSpawnPoints = city.taxiSpawnPoints;
    spawner.characters = std::move(content.characters);
    spawner.missions = std::move(content.missions);
    spawner.drivingTest = std::move(content.drivingTest);
    spawner.all_Taxis = taxis;

    SceneNode& bikeCamera = root.AddChild("BikeCamera");
    bikeCamera.SetTag(Camera::kMainCameraTag);
    bikeCamera.AddComponent<Camera>().height = 15;  // the taxi about 60 x 120 pixels at 720 lines
    bikeCamera.AddComponent<AudioListener>();
    int car = engine.prefs().GetInt(PrefKeys::SelectedCar, 1);
    SceneNode* driven = car >= 1 && static_cast<std::size_t>(car) <= taxis.size() ? taxis[static_cast<std::size_t>(car - 1)] : taxis[0];
    bikeCamera.AddComponent<CameraFollowPlayer>().target = driven;
    // What the cars leave on the road and in the air, drawn over the world; nothing reads it.
    Effects& effects = bikeCamera.AddComponent<Effects>();
    CameraZoom& zoom = bikeCamera.AddComponent<CameraZoom>();
    zoom.effects = &effects;

    SceneNode& callingScene = root.AddChild("callingScene");  // the restaurant backdrop of the call
    SceneNode& callingscene = root.AddChild("callingscene");  // the callers and their cameras

    // The controller runs the level timer that stands beside it on its node.
    SceneNode& controllerNode = root.AddChild("GameController");
    TimerScript& timer = controllerNode.AddComponent<TimerScript>();
    GamePlayScript& c = controllerNode.AddComponent<GamePlayScript>();
    LevelRun& run = controllerNode.AddComponent<LevelRun>();
    run.taxi = driven;
    run.car = driven == taxis[0] ? 1 : car;
    c.map = &map;
    c.traffic = &traffic;
    c.waypointSystem = &waypointSystem;
    c.BikeCamera = &bikeCamera;
    c.callingScene = &callingScene;
    c.callingscene = &callingscene;
    c.spawnhandler = &spawner;
    c.buttonclickSound = audio.LoadClip("sounds/button_click.ogg");
    c.levelfailedSound = audio.LoadClip("sounds/level_failed.ogg");
    c.levelcompleteSound = audio.LoadClip("sounds/level_complete.ogg");
    c.gpSound = audio.LoadClip("sounds/gameplay_music.ogg");
    c.TalkingMale = Voices(audio, "male");
    c.TalkingFemale = Voices(audio, "female");
    BuildCallScenery(callingscene, c, engine.prefs().GetInt(PrefKeys::SelectedMission, 1));

    SceneNode& canvas = root.AddChild("Canvas");
    canvas.AddComponent<Canvas>();
    GamePlayScreens screens = BuildGamePlayScreens(canvas, c, timer, audio);
    // Under the timer at the top, between the XP panel and the pause button, over the screens,
    // while progress cannot be saved.
    BuildSaveNoticeLine(canvas, {{0.5f, 0}, {0, 104}, {760, 28}}, 17);
    // At the bottom, between the steering and the pedal buttons and under the level's cards, for
    // a few seconds, when the rating prompt's link could not be opened.
    BuildLinkNoticeLine(canvas, {{0.5f, 1}, {0, -40}, {640, 28}}, 15);
    zoom.blackout = screens.blackoutImg;

    // The cars listen to the on-screen controls and hand their zones to the screens.
    const DrivingButtons& buttons = screens.drivingButtons;
    AudioClipRef thanks = audio.LoadClip("sounds/thank_you.ogg");
    for (SceneNode* taxi : taxis) {
        auto& controller = *taxi->GetComponent<VehicleController>();
        controller.steerLeftButton = buttons.steerLeft;
        controller.steerRightButton = buttons.steerRight;
        controller.accelerateButton = buttons.accelerate;
        controller.brakeButton = buttons.brake;
        PlayerTriggerHandler& handler = taxi->AddComponent<PlayerTriggerHandler>();
        handler.spawnScript = &spawner;
        handler.parkingImg = screens.parkingImg;
        handler.blackoutImg = screens.blackoutImg;
        handler.Driver_Thankining = thanks;
        handler.ControlBtns = c.BikeControlBtns;
        handler.citymap = c.citymap;
        handler.failReason = screens.failReason;
        Autopilot& pilot = taxi->AddComponent<Autopilot>();
        pilot.grid = grid;
        pilot.controls = c.BikeControlBtns;
        // The car's looks in motion: brake lights, tyre marks and smoke, crash sparks.
        SceneNode& taillights = PartOf(PartOf(*taxi, VehiclePart::Model), TaxiPart::Taillights);
        BrakeLights& lights = taxi->AddComponent<BrakeLights>();
        lights.lamps = taillights.GetComponent<Shape>();
        lights.glow = taillights.Find("glow");
        taxi->AddComponent<SkidMarks>().effects = &effects;
        taxi->AddComponent<CrashSparks>().effects = &effects;
    }
    BuildGhost(root, run);
}
