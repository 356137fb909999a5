#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/SceneLoadError.h"

class Engine;
class Scene;

// Scene changes through a loading scene. One instance for the whole run, owned by the engine and
// reached through these statics. A load:
//   1. stops following any load in progress and empties the subscriber list; Progress reads 0;
//   2. at the end of the frame, the loading scene replaces the current scene;
//   3. over the following frames (at least `loading seconds` of unscaled time) the target loads
//      and Progress rises to 100;
//   4. then the target replaces the loading scene at the end of that frame, or, for a load with
//      manual activation, it is held: WaitingForActivation's subscribers are called once and the
//      target starts at the end of the frame in which Activate is called.
// The subscriber list is emptied again when the load ends. A name that is not registered ends the
// load with an error line. A target whose builder throws ends the load in step 3: the loading
// scene stays, no subscriber is called, and Failure() says why until the next load begins, for
// the loading scene to show the player.
class LoadingScreen {
public:
    static constexpr double kDefaultSeconds = 0.5;

    static void Load(std::string target, bool manualActivation, std::string loadingScene);
    static int Progress();
    static void WaitingForActivation(std::function<void()> subscriber);
    static void Activate();
    static bool IsLoading();
    // Why the last load's target could not be built; null while it has not failed.
    static const SceneLoadFailure* Failure();

    LoadingScreen(Engine& engine, double loadingSeconds);
    ~LoadingScreen();

private:
    friend class Engine;
    enum class Stage { Idle, ShowLoadingScene, Loading, Held, Activating };

    static LoadingScreen& Instance();
    void EndOfFrame();
    void ApplyOutsideFrame();  // what a load asked for from outside a frame
    void Finish();

    Engine& engine_;
    double loadingSeconds_;
    Stage stage_ = Stage::Idle;
    std::string target_;
    std::string loadingScene_;
    bool manualActivation_ = false;
    int progress_ = 0;
    double elapsed_ = 0;
    std::unique_ptr<Scene> loaded_;  // the target, built and waiting to go live
    std::optional<SceneLoadFailure> failure_;
    std::vector<std::function<void()>> subscribers_;
};
