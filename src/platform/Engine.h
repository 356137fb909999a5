#pragma once

// The engine: owns the services, the scenes and the frame loop.
//
//   construction   Engine(EngineOptions): process-wide state starts afresh with each engine
//   services       time(), log(), random(), input(), prefs(), settings(), ...
//   scenes         scenes() registers builders; LoadScene(); activeScene(); persistentScene()
//   nodes          Instantiate(), Destroy(), DestroyImmediate(), DontDestroyOnLoad(), Find...()
//   the frame      Frame(step): one frame of the order below
//
// One frame: the input step (PlayerInput: taps to the UI, then what each key, pad button and
// focus change means to the screens); web transfers, decoded pictures, network answers and ad
// network events; physics steps (per accrued 0.02 s of scaled time: FixedUpdate, the world step,
// then trigger and contact events); Start for components not yet started; Update; tweens;
// routines due this frame; LateUpdate; end of frame: deferred destroys, scene-load transitions,
// the prefs flush, gains to the audio output, a requested quit. Audio play positions advance at
// the start of the frame.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Application.h"
#include "platform/AudioSystem.h"
#include "platform/Display.h"
#include "platform/DrawLists.h"
#include "platform/Event.h"
#include "platform/GhostFiles.h"
#include "platform/Input.h"
#include "platform/LoadingScreen.h"
#include "platform/Log.h"
#include "platform/PictureDecoder.h"
#include "platform/PrefsStore.h"
#include "platform/PromoFileStore.h"
#include "platform/Quality.h"
#include "platform/Random.h"
#include "platform/ReplayArchive.h"
#include "platform/RoutineScheduler.h"
#include "platform/Scene.h"
#include "platform/SceneLoadError.h"
#include "platform/SceneRegistry.h"
#include "platform/Settings.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/UrlOpener.h"
#include "platform/ads/AdNetworks.h"
#include "platform/net/Network.h"
#include "platform/net/RemoteConfig.h"
#include "platform/net/Web.h"
#include "platform/detail/StepList.h"
#include "platform/detail/TagIndex.h"
#include "platform/ui/PlayerInput.h"
#include "platform/ui/UiSystem.h"

struct EngineOptions {
    std::uint64_t seed = 1;
    // Where prefs.json lives; without one the prefs are kept in memory only.
    std::optional<std::filesystem::path> dataDirectory;
    // The game's data files (sounds, the city map); clips are loaded from here.
    std::filesystem::path assetsDirectory;
    // Hand addresses to the desktop (xdg-open); otherwise they are only recorded.
    bool openUrlsInSystem = false;
    Settings settings = Settings::WithPlatformDefaults();
    double loadingSeconds = LoadingScreen::kDefaultSeconds;
    bool echoLog = true;
    // Runs that step by a fixed --dt (scripts, demos) take kNextPoll, so that a seed replays
    // the same frames whatever the decoding thread's speed.
    PictureDecoder::Delivery pictureDelivery = PictureDecoder::Delivery::kWhenReady;
};

class Engine {
public:
    Engine();
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine, for the statics that stand for process-wide services.
    static Engine& Current();
    static bool HasCurrent() { return current_ != nullptr; }

    // Services.
    Time& time() { return time_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    // The stream of that name derived from the run's seed (Random::Stream), made at first use.
    Random& random(std::string_view stream);
    // Where the latest runs of each level are kept (replays/ in the data directory).
    ReplayArchive& replays() { return *replays_; }
    Input& input() { return input_; }
    PrefsStore& prefs() { return *prefs_; }
    const Settings& settings() const { return settings_; }
    UrlOpener& urlOpener() { return *urlOpener_; }
    Application& application() { return application_; }
    AudioSystem& audio() { return audio_; }
    PhysicsWorld& physics() { return physics_; }
    TweenService& tweens() { return tweens_; }
    const std::filesystem::path& assetsDirectory() const { return assets_; }
    Display& display() { return display_; }
    Quality& quality() { return quality_; }
    LoadingScreen& loadingScreen() { return loadingScreen_; }
    RoutineScheduler& routines() { return routines_; }
    UiSystem& ui() { return ui_; }
    // What the player's keys, pad buttons, taps and the window's focus mean to the screens: the
    // keys' highlight and the touch controls that the frontend draws.
    PlayerInput& playerInput() { return playerInput_; }
    // What the frontend draws of the world: the active shapes, cameras and map markers.
    const DrawLists& drawLists() const { return drawLists_; }
    Web& web() { return *web_; }
    // Decodes pictures off the main thread; delivered in the frame's poll step.
    PictureDecoder& pictures() { return *pictures_; }
    Network& network() { return *network_; }
    RemoteConfig& remoteConfig() { return *remoteConfig_; }
    // The cross-promotion's files in the data directory.
    PromoFileStore& promoFiles() { return *promoFiles_; }
    // The ghosts of the levels' best runs in the data directory.
    GhostFiles& ghostFiles() { return *ghostFiles_; }
    AdNetworks& ads() { return *ads_; }

    // Scenes.
    SceneRegistry& scenes() { return registry_; }
    // Replaces the active scene with a registered one: at once between frames, at the end of the
    // frame when called during one. False (and a log line) for a name that is not registered, or
    // for a scene whose builder throws when it is built at once; a builder that throws at the end
    // of a frame leaves a log line. Either way the scene that shows stays, and the line names the
    // scene and the builder's reason.
    bool LoadScene(std::string_view name);
    Scene* activeScene() const { return active_.get(); }
    // Holds the nodes that outlive scene loads.
    Scene& persistentScene() const { return *persistent_; }
    // Raised when a scene has been loaded and woken (after its Awake and OnEnable steps, before
    // its Start steps): the loading scene of a load, then its target.
    Event<Scene&> sceneLoaded;
    // Raised as a registered scene starts to be built, before its builder runs: a level's
    // recording begins there.
    Event<std::string_view> sceneBuilding;
    // Raised at the start of every frame with its unscaled step, before anything reads the
    // input fed for it; and at the very end of the frame.
    Event<double> frameBegins;
    Event<> frameEnded;

    // Nodes.
    // Builds a template under the active scene's root (or under parent) and wakes it.
    SceneNode& Instantiate(const Template& build, Vec3 position = {}, Quat rotation = {},
                           SceneNode* parent = nullptr);
    // Destroys at the end of the frame.
    void Destroy(SceneNode& node);
    void DestroyImmediate(SceneNode& node);
    // Removes one component from its node at once (OnDisable, OnDestroy, then gone).
    void DestroyImmediate(Component& component);
    // Moves a top-level node into the persistent scene, where it survives loads.
    void DontDestroyOnLoad(SceneNode& node);
    // A node by path in the active scene, else in the persistent one; null when none.
    SceneNode* Find(std::string_view path) const;
    // The active nodes with a tag, depth first over the active then the persistent scene. Read
    // from an index kept as nodes switch on and off, not by walking the scenes (except for
    // "Untagged", which most nodes are and which the index leaves out).
    std::vector<SceneNode*> FindAllWithTag(std::string_view tag) const;
    SceneNode* FindWithTag(std::string_view tag) const;
    // Every node of the active and the persistent scene, depth first.
    void ForEachNode(const std::function<void(SceneNode&)>& visit) const;

    // The system paused or resumed the app: OnApplicationPause to every enabled component.
    void SetApplicationPaused(bool paused);

    // Runs one frame that advances unscaled time by unscaledStep seconds.
    void Frame(double unscaledStep);
    bool inFrame() const { return inFrame_; }
    // Runs an action that comes from outside the frame (a script pressing a button) as the frame
    // would: the destroys and scene changes it asks for wait until it has returned, so nothing it
    // is still running on goes away under it; then they happen at once.
    void RunAction(const std::function<void()>& action);

private:
    friend class SceneNode;
    friend class LoadingScreen;

    // Called by nodes as their components enter and leave the active hierarchy.
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void AddToStepLists(Component& c);
    void OnComponentDeleted(Component& c);
    void OnNodeDeleted(SceneNode& node);
    // A node below a scene root turned active or inactive in the hierarchy, or changed its tag
    // while active: the tag index follows.
    void OnNodeActivation(SceneNode& node, bool active);
    void OnNodeRetagged(SceneNode& node, const std::string& oldTag);
    // A node took a new place in the tree: the lists kept in hierarchy order follow it.
    void OnNodeMoved(SceneNode& node);
    // Sends OnDisable and OnDestroy down a subtree that is about to be deleted.
    void TearDown(SceneNode& node);
    template <class F>
    void Guarded(Component& c, const char* step, F&& f);
    void ReplaceScene(std::unique_ptr<Scene> next);
    // The scene built and not yet woken; null when the name is not registered or the builder
    // threw (a log line says why, and `failure`, when given, keeps it).
    std::unique_ptr<Scene> BuildScene(std::string_view name, SceneLoadFailure* failure = nullptr);
    void RunStartPhase();
    void EndOfFrame();
    void ApplyDeferredChanges();  // destroys, then a pending scene load

    static Engine* current_;

    std::filesystem::path assets_;

    Log log_;
    Time time_;
    Random random_;
    std::map<std::string, Random, std::less<>> randomStreams_;  // by name
    Input input_;
    Settings settings_;
    // Before the routines: a routine waiting on a request cancels it as it ends.
    std::unique_ptr<Web> web_;
    std::unique_ptr<PictureDecoder> pictures_;  // before the routines too: an awaited decode is cancelled
    std::unique_ptr<Network> network_;
    std::unique_ptr<RemoteConfig> remoteConfig_;
    std::unique_ptr<PromoFileStore> promoFiles_;
    std::unique_ptr<GhostFiles> ghostFiles_;
    std::unique_ptr<ReplayArchive> replays_;
    std::unique_ptr<PrefsStore> prefs_;
    std::unique_ptr<UrlOpener> urlOpener_;
    Application application_;
    AudioSystem audio_;
    PhysicsWorld physics_;
    TweenService tweens_;
    Display display_;
    Quality quality_;
    RoutineScheduler routines_;
    LoadingScreen loadingScreen_;
    SceneRegistry registry_;
    UiSystem ui_;
    PlayerInput playerInput_;
    DrawLists drawLists_;
    detail::DrawnKindCache drawnKinds_;
    detail::TagIndex tagIndex_;  // before the scenes, whose nodes leave it as they go

    std::unique_ptr<AdNetworks> ads_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::string pendingSceneLoad_;
    std::vector<Component*> pendingStart_;
    detail::StepList fixedUpdates_, updates_, lateUpdates_;
    std::vector<SceneNode*> pendingDestroy_;
    bool inFrame_ = false;
};
