#include "scenes/GamePlayScene.h"

#include <cstdio>

#include "game/GameConstants.h"
#include "game/GamePlayScript.h"
#include "game/PrefKeys.h"
#include "game/TimerScript.h"
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/Button.h"
#include "scenes/CityBuilder.h"
#include "scenes/CityPlan.h"
#include "scenes/GamePlayScreens.h"
#include "scenes/TaxiFleet.h"
#include "world/CameraFollowPlayer.h"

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
        c.anim.push_back(&animator);

        SceneNode& camera = callingscene.AddChild("cousCam." + std::to_string(mission));
        camera.SetLocalPosition(at);
        Camera& view = camera.AddComponent<Camera>();
        view.height = 8;  // close on the caller
        camera.SetActive(mission == selectedMission);
        c.cousCam.push_back(&camera);
    }
}

DrivingButtons DrivingButtonsOf(SceneNode& controls) {
    auto button = [&](const char* name) {
        SceneNode* node = controls.Find(name);
        return node ? node->GetComponent<Button>() : nullptr;
    };
    return {button("btn.SteerLeft"), button("btn.SteerRight"), button("btn.Accelerate"), button("btn.Brake")};
}

// The chosen car waits at the first start pose (the spawn handler places it when a level opens).
void PlaceSelectedTaxi(const std::vector<SceneNode*>& taxis, SceneNode& spawnPoints, int car) {
    if (car < 1 || static_cast<std::size_t>(car) > taxis.size() || spawnPoints.childCount() == 0) car = 1;
    SceneNode& taxi = *taxis[static_cast<std::size_t>(car - 1)];
    SceneNode& start = spawnPoints.child(0);
    taxi.SetPositionAndRotation(start.position(), start.rotation());
    taxi.SetActive(true);
}

}  // namespace

void BuildGamePlayScene(Scene& scene) {
    Engine& engine = scene.root().engine();
    AudioSystem& audio = engine.audio();
    SceneNode& root = scene.root();

    // The city and its traffic come from the city map; these are the nodes the controller switches.
    SceneNode& map = root.AddChild("map");
    SceneNode& traffic = root.AddChild("traffic");
    SceneNode& waypointSystem = root.AddChild("waypointSystem");

    SceneNode& bikeCamera = root.AddChild("BikeCamera");
    bikeCamera.SetTag(Camera::kMainCameraTag);
    bikeCamera.AddComponent<Camera>();
    bikeCamera.AddComponent<AudioListener>();

    SceneNode& callingScene = root.AddChild("callingScene");  // the restaurant backdrop of the call
    SceneNode& callingscene = root.AddChild("callingscene");  // the callers and their cameras

    SceneNode& controllerNode = root.AddChild("GameController");
    controllerNode.AddComponent<TimerScript>();
    GamePlayScript& c = controllerNode.AddComponent<GamePlayScript>();
    c.map = &map;
    c.traffic = &traffic;
    c.waypointSystem = &waypointSystem;
    c.BikeCamera = &bikeCamera;
    c.callingScene = &callingScene;
    c.callingscene = &callingscene;
    c.buttonclickSound = audio.LoadClip("sounds/button_click.ogg");
    c.levelfailedSound = audio.LoadClip("sounds/level_failed.ogg");
    c.levelcompleteSound = audio.LoadClip("sounds/level_complete.ogg");
    c.gpSound = audio.LoadClip("sounds/gameplay_music.ogg");
    c.TalkingMale = Voices(audio, "male");
    c.TalkingFemale = Voices(audio, "female");
    BuildCallScenery(callingscene, c, engine.prefs().GetInt(PrefKeys::SelectedMission, 1));

    SceneNode& canvas = root.AddChild("Canvas");
    canvas.AddComponent<Canvas>();
    BuildGamePlayScreens(canvas, c, audio);

    std::vector<SceneNode*> taxis = BuildTaxis(root, DrivingButtonsOf(*c.BikeControlBtns));
    try {
        CityPlan plan = LoadCity((engine.assetsDirectory() / "city" / "city.txt").string());
        CityNodes city = BuildCity(root, plan, map, traffic, waypointSystem);
        PlaceSelectedTaxi(taxis, *city.taxiSpawnPoints, engine.prefs().GetInt(PrefKeys::SelectedCar, 1));
    } catch (const CityError& e) {
        engine.log().Error(std::string("City: ") + e.what());  // the scene plays on without a city
    }
    SceneNode* driven = nullptr;
    for (SceneNode* taxi : taxis) {
        if (taxi->activeSelf()) driven = taxi;
    }
    bikeCamera.AddComponent<CameraFollowPlayer>().target = driven;
    if (driven) bikeCamera.SetPositionAndRotation(driven->position(), driven->rotation());
}
