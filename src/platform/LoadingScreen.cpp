/*
 * Runs a scene change as stages that EndOfFrame moves along: the loading scene is shown, progress
 * rises with the time counted, the target is built, and it goes live at once or after being held
 * for Activate. Load and Activate only set the stage, so scenes are replaced in EndOfFrame alone;
 * a Load outside a frame reaches it at once through ApplyOutsideFrame.
 */
#include "platform/LoadingScreen.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

LoadingScreen::LoadingScreen(Engine& engine, double loadingSeconds)
    : engine_(engine), loadingSeconds_(loadingSeconds) {}

LoadingScreen::~LoadingScreen() = default;

LoadingScreen& LoadingScreen::Instance() { return Engine::Current().loadingScreen(); }

void LoadingScreen::Load(std::string target, bool manualActivation, std::string loadingScene) {
    LoadingScreen& self = Instance();
    self.loaded_.reset();
    self.failure_.reset();
    // Subscribers of the load before go too, so WaitingForActivation has to be called after Load.
    self.subscribers_.clear();
    self.target_ = std::move(target);
    self.loadingScene_ = std::move(loadingScene);
    self.manualActivation_ = manualActivation;
    self.progress_ = 0;
    self.elapsed_ = 0;
    self.stage_ = Stage::ShowLoadingScene;
    if (!self.engine_.inFrame()) self.ApplyOutsideFrame();
}

int LoadingScreen::Progress() { return Instance().progress_; }

void LoadingScreen::WaitingForActivation(std::function<void()> subscriber) {
    Instance().subscribers_.push_back(std::move(subscriber));
}

void LoadingScreen::Activate() {
    LoadingScreen& self = Instance();
    // A call made before the target is held is dropped, not remembered.
    if (self.stage_ == Stage::Held) self.stage_ = Stage::Activating;
}

bool LoadingScreen::IsLoading() { return Instance().stage_ != Stage::Idle; }

const SceneLoadFailure* LoadingScreen::Failure() {
    const LoadingScreen& self = Instance();
    return self.failure_ ? &*self.failure_ : nullptr;
}

void LoadingScreen::ApplyOutsideFrame() {
    // Between frames there is no frame to wait for; loading itself advances only with frames.
    if (stage_ == Stage::ShowLoadingScene || stage_ == Stage::Activating) EndOfFrame();
}

void LoadingScreen::EndOfFrame() {
    switch (stage_) {
        case Stage::Idle:
        case Stage::Held:
            return;
        case Stage::ShowLoadingScene: {
            std::unique_ptr<Scene> loading = engine_.BuildScene(loadingScene_);
            // Both scenes are tested before the switch, so a bad name leaves the current scene in
            // place.
            if (!loading || !engine_.registry_.Has(target_)) {
                if (loading) engine_.log().Error("LoadingScreen: scene '" + target_ + "' is not in the scene list");
                Finish();
                return;
            }
            engine_.ReplaceScene(std::move(loading));
            stage_ = Stage::Loading;
            return;
        }
        case Stage::Loading: {
            elapsed_ += engine_.time().unscaledDeltaTime();
            // With 0.5 loading seconds, 0.25 elapsed gives 50 and 0.75 gives 150, cut to 100; zero
            // seconds counts as complete in the first step, without a division.
            double share = loadingSeconds_ > 0 ? elapsed_ / loadingSeconds_ : 1.0;
            progress_ = std::clamp(static_cast<int>(std::floor(share * 100.0)), 0, 100);
            if (progress_ < 100) return;
            SceneLoadFailure failure;
            loaded_ = engine_.BuildScene(target_, &failure);
            if (!loaded_) {
                // The target could not be built (the log says why): the loading scene stays, to
                // tell the player, and nobody is told to continue into a scene that is not there.
                Finish();
                failure_ = std::move(failure);
                return;
            }
            if (!manualActivation_) {
                engine_.ReplaceScene(std::move(loaded_));
                Finish();
                return;
            }
            // Set before the calls below, as a subscriber may call Activate at once, which works
            // only from Held; the switch then comes with the next EndOfFrame.
            stage_ = Stage::Held;
            // Subscribers may start a new load; call the ones of this load, each once.
            std::vector<std::function<void()>> subscribers;
            // Swapped out so that a Load made by a subscriber, which clears subscribers_, does not
            // destroy the list being walked.
            subscribers.swap(subscribers_);
            for (auto& subscriber : subscribers) subscriber();
            return;
        }
        case Stage::Activating:
            engine_.ReplaceScene(std::move(loaded_));
            Finish();
            return;
    }
}

// Leaves progress_ and failure_ as they are, so both can be read after the load has ended.
void LoadingScreen::Finish() {
    stage_ = Stage::Idle;
    loaded_.reset();
    subscribers_.clear();
}
