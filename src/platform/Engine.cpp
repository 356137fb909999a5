/*
 * Runs the game's world: it sets up the services, builds and swaps scenes, and takes components
 * through their lifecycle steps, with Frame as the main path through them. While a frame or a
 * RunAction is running, inFrame_ is set and LoadScene only records its request; Destroy queues its
 * node at any time. ApplyDeferredChanges carries both out once the steps are done, so nodes do not
 * vanish under the code that asked for it. Component handlers run through Guarded, which logs a
 * failure and lets the rest go on.
 */
#include "platform/Engine.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "platform/EngineSettings.h"
#include "platform/ProcessWide.h"
#include "platform/WindowStateFile.h"
#include "platform/detail/AtomicFile.h"

Engine* Engine::current_ = nullptr;

Engine::Engine() : Engine(EngineOptions{}) {}

Engine::Engine(EngineOptions options)
    : assets_(options.assetsDirectory),
      random_(options.seed),
      settings_(std::move(options.settings)),
      application_(settings_.Get(EngineSettings::kApplicationId)),
      audio_(log_, options.assetsDirectory),
      physics_(*this),
      routines_(time_, log_),
      loadingScreen_(*this, options.loadingSeconds),
      ui_(*this),
      playerInput_(*this, settings_.Get(EngineSettings::kPauseOnFocusLoss),
                   settings_.Get(EngineSettings::kTouchControls) == "always") {
    // Thrown before current_ is touched, and a constructor that throws runs no ~Engine, so the
    // engine already running stays the current one.
    if (current_) throw std::logic_error("only one Engine may run at a time");
    current_ = this;
    log_.SetEcho(options.echoLog);
    // Only the holder of the data directory's lock writes there; a second game on the same
    // directory reads what the first one keeps and holds its own downloads in memory.
    detail::FolderAccess access = detail::FolderAccess::kReadOnly;
    if (options.dataDirectory) {
        auto files = std::make_unique<FilePrefsStore>(*options.dataDirectory, log_);
        // The preferences store comes first because it tells whether this process holds the
        // directory's lock; the stores made further down take their access from that answer.
        // Without a data directory, access stays read-only.
        if (files->ownsDataDirectory()) access = detail::FolderAccess::kOwned;
        prefs_ = std::move(files);
    } else {
        prefs_ = std::make_unique<MemoryPrefsStore>();
    }
    // Each store clears its own files' leftovers; the window's file is written by the front end
    // of a windowed run only, and the controls' only when the player rebinds, so their leftovers
    // are cleared here, at every start of the owner.
    if (options.dataDirectory && access == detail::FolderAccess::kOwned) {
        detail::RemoveLeftoverTemporaries(*options.dataDirectory, [](std::string_view target) {
            return target == WindowStateFile::kFileName || target == ControlsFile::kFileName;
        });
    }
    playerInput_.UseControlsFile(options.dataDirectory, access == detail::FolderAccess::kOwned, log_);
    if (options.openUrlsInSystem) {
        urlOpener_ = std::make_unique<SystemUrlOpener>(log_);
    } else {
        urlOpener_ = std::make_unique<RecordingUrlOpener>(log_);
    }
    web_ = std::make_unique<Web>(log_, settings_);
    pictures_ = std::make_unique<PictureDecoder>(log_, options.pictureDelivery);
    network_ = std::make_unique<Network>(log_, *web_, settings_);
    remoteConfig_ = std::make_unique<RemoteConfig>(log_, options.dataDirectory, access);
    remoteConfig_->Fetch(*web_, settings_.Get(EngineSettings::kRemoteConfigUrl));
    promoFiles_ = std::make_unique<PromoFileStore>(options.dataDirectory, log_, access);
    ghostFiles_ = std::make_unique<GhostFiles>(options.dataDirectory, access);
    replays_ = std::make_unique<ReplayArchive>(options.dataDirectory, log_, access);
    ProcessWide::ResetAll();
    // The persistent scene takes index -1 because it does not come from the registry's scene list.
    persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
    persistent_->root().SetHierarchyRoot(true);
    ads_ = std::make_unique<AdNetworks>(*this);
}

Engine::~Engine() {
    loadingScreen_.loaded_.reset();  // its nodes must go while the engine's lists still stand
    // The active scene goes before the persistent one, so its OnDisable and OnDestroy handlers can
    // still find persistent nodes.
    if (active_) TearDown(active_->root());
    TearDown(persistent_->root());
    active_.reset();
    persistent_.reset();
    // Flushed after both teardowns, so that preferences set in an OnDestroy are written too.
    prefs_->Flush();
    // Cleared last: handlers run by the teardown may still call Current(), which throws from here
    // on.
    current_ = nullptr;
}

Engine& Engine::Current() {
    if (!current_) throw std::logic_error("no Engine is running");
    return *current_;
}

template <class F>
void Engine::Guarded(Component& c, const char* step, F&& f) {
    // A failing component is reported and the frame goes on, as a player would want.
    try {
        // Only exceptions derived from std::exception are caught; anything else passes through to
        // the caller. The component must still exist when f throws, because the log line reads its
        // node's path.
        f();
    } catch (const std::exception& e) {
        log_.Exception(std::string(step) + " of '" + c.node().path() + "': " + e.what());
    }
}

// --- Scenes ---

std::unique_ptr<Scene> Engine::BuildScene(std::string_view name, SceneLoadFailure* failure) {
    std::optional<int> index = registry_.BuildIndex(name);
    if (!index) {
        log_.Error("scene '" + std::string(name) + "' is not in the scene list");
        return nullptr;
    }
    sceneBuilding.Raise(name);
    auto scene = std::make_unique<Scene>(*this, std::string(name), *index);
    auto refused = [&](const std::exception& e, std::string forPlayer) {
        // Half a scene is never entered: what was built is dropped unwoken, and the caller keeps
        // the scene that shows, as for a name that is not in the list.
        log_.Error("scene '" + std::string(name) + "' cannot be loaded: " + e.what());
        if (failure) *failure = {.scene = std::string(name), .reason = e.what(), .forPlayer = std::move(forPlayer)};
    };
    try {
        registry_.BuilderAt(*index)(*scene);
    } catch (const SceneLoadError& e) {
        // SceneLoadError brings a text meant for the player, while other exceptions leave that
        // text empty. The general handler has to come second, or it would catch this type as well.
        refused(e, e.forPlayer());
        return nullptr;
    } catch (const std::exception& e) {
        refused(e, {});
        return nullptr;
    }
    return scene;
}

Random& Engine::random(std::string_view stream) {
    auto it = randomStreams_.find(stream);
    // A stream is made on the first request for its name and then kept, so a later call with the
    // same name carries on its sequence instead of starting it again.
    if (it == randomStreams_.end()) it = randomStreams_.emplace(std::string(stream), random_.Stream(stream)).first;
    return it->second;
}

bool Engine::LoadScene(std::string_view name) {
    if (!registry_.Has(name)) {
        log_.Error("scene '" + std::string(name) + "' is not in the scene list");
        return false;
    }
    // Within a frame only the name is kept, and a later call replaces it: asking for "A" and then
    // "B" in one frame loads only B. True then means the scene is listed, not that it was built;
    // the builder can still fail when the request is carried out.
    if (inFrame_) {
        pendingSceneLoad_ = name;
        return true;
    }
    std::unique_ptr<Scene> scene = BuildScene(name);
    if (!scene) return false;
    ReplaceScene(std::move(scene));
    return true;
}

void Engine::ReplaceScene(std::unique_ptr<Scene> next) {
    if (!next) return;  // a scene that could not be built: the one showing stays
    // The old scene is torn down and freed before the new one becomes active, so no Awake of the
    // new scene meets nodes of the old. The new scene is set as active_ before it wakes, so that
    // Find and Instantiate called from an Awake work on it.
    if (active_) {
        TearDown(active_->root());
        active_.reset();
    }
    active_ = std::move(next);
    active_->currentSinceFrame_ = time_.frameCount();
    active_->root().SetHierarchyRoot(true);  // wakes the scene, depth first
    sceneLoaded.Raise(*active_);
}

// --- Nodes ---

SceneNode& Engine::Instantiate(const Template& build, Vec3 position, Quat rotation, SceneNode* parent) {
    // Without a parent the node goes under the active scene's root, never under the persistent
    // scene.
    SceneNode* under = parent ? parent : active_ ? &active_->root() : nullptr;
    if (!under) throw std::logic_error("Instantiate needs a loaded scene");
    // Built detached, so that nothing wakes before the whole template stands.
    auto node = std::make_unique<SceneNode>(*this, under->scene(), "");
    build(*node);
    // Position and rotation are given in world terms and turned into the parent's. With an
    // unrotated parent at (10, 0, 0), a position of (12, 0, 5) becomes the local (2, 0, 5). This
    // happens before Attach, so components that wake there see the final pose.
    node->SetLocalPosition(under->rotation().Inverse() * (position - under->position()));
    node->SetLocalRotation(under->rotation().Inverse() * rotation);
    SceneNode& ref = *node;
    under->Attach(std::move(node));
    return ref;
}

void Engine::Destroy(SceneNode& node) {
    // A second call for the same node is ignored, and so is one for a scene root, which has no
    // parent. The node stays alive until ApplyDeferredChanges next runs, at the end of a frame or
    // of an outermost RunAction.
    if (node.destroyPending_ || !node.parent()) return;
    node.destroyPending_ = true;
    pendingDestroy_.push_back(&node);
}

void Engine::DestroyImmediate(SceneNode& node) {
    SceneNode* parent = node.parent();
    if (!parent) throw std::logic_error("a scene root cannot be destroyed");
    // Stops an OnDisable or OnDestroy that destroys the same node again from starting a second
    // teardown.
    if (node.destroying_) return;
    TearDown(node);
    auto& siblings = parent->children_;
    // Looked up only after TearDown, because its handlers may have changed the parent's list of
    // children.
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == &node; });
    if (it == siblings.end()) return;
    // Keeps the node alive until this method returns; by then it has left its parent's list and
    // the stale mark is set.
    std::unique_ptr<SceneNode> doomed = std::move(*it);
    siblings.erase(it);
    parent->childIndicesStale_ = true;
}

void Engine::DestroyImmediate(Component& c) {
    SceneNode& node = c.node();
    if (c.enabled_) DisableComponent(c);
    physics_.SendEndedOverlaps();  // while the collider still exists for the event to carry
    if (c.awoken_) {
        // Cleared before the call, so that OnDestroy runs once even if the handler asks for this
        // component's destruction again.
        c.awoken_ = false;
        Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    }
    auto it = std::find_if(node.components_.begin(), node.components_.end(), [&](auto& p) { return p.get() == &c; });
    if (it == node.components_.end()) return;
    OnComponentDeleted(c);
    std::unique_ptr<Component> doomed = std::move(*it);
    node.components_.erase(it);
}

void Engine::SetApplicationPaused(bool paused) {
    // Listeners are gathered first, as weak references, because a handler may destroy or switch
    // off others. Each is checked again just before its call.
    std::vector<WeakRef<Component>> listeners;
    ForEachNode([&](SceneNode& n) {
        for (auto& c : n.components_) {
            if (c->enabled_) listeners.emplace_back(c.get());
        }
    });
    for (auto& ref : listeners) {
        if (Component* c = ref.get(); c && c->enabled_) Guarded(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    }
}

void Engine::TearDown(SceneNode& node) {
    node.destroying_ = true;
    node.RefreshActivation();  // OnDisable down the subtree; their routines end
    physics_.SendEndedOverlaps();  // the whole subtree is off; its colliders still exist
    // The list grows while it is read by index, which yields the subtree breadth first: a parent's
    // OnDestroy runs before those of its children. Nothing is freed here; the caller drops the
    // nodes afterwards.
    std::vector<SceneNode*> subtree{&node};
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        for (auto& child : subtree[i]->children_) subtree.push_back(child.get());
    }
    for (SceneNode* n : subtree) {
        for (std::size_t i = 0; i < n->components_.size(); ++i) {
            Component& c = *n->components_[i];
            // A component that was never awake gets no OnDestroy.
            if (!c.awoken_) continue;
            c.awoken_ = false;  // OnDestroy once
            Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
        }
    }
}

void Engine::DontDestroyOnLoad(SceneNode& node) {
    // A top-level node is one whose parent is a scene root, that is, a parent without a parent of
    // its own.
    if (!node.parent() || node.parent()->parent()) {
        log_.Error("DontDestroyOnLoad: '" + node.path() + "' is not a top-level node");
        return;
    }
    if (node.scene() == persistent_.get()) return;
    node.SetParent(persistent_->root());
}

SceneNode* Engine::Find(std::string_view path) const {
    // The active scene is searched first, so its node wins when both scenes hold the same path.
    if (active_) {
        if (SceneNode* n = active_->Find(path)) return n;
    }
    return persistent_->Find(path);
}

std::vector<SceneNode*> Engine::FindAllWithTag(std::string_view tag) const {
    // The tag index does not serve this one tag, so it is answered by walking both scenes and
    // keeping the active nodes, in the walk's order.
    if (tag != detail::TagIndex::kUnindexed) return tagIndex_.With(tag);
    std::vector<SceneNode*> found;
    ForEachNode([&](SceneNode& n) {
        if (n.activeInHierarchy() && n.CompareTag(tag)) found.push_back(&n);
    });
    return found;
}

SceneNode* Engine::FindWithTag(std::string_view tag) const {
    if (tag != detail::TagIndex::kUnindexed) {
        const std::vector<SceneNode*>& found = tagIndex_.With(tag);  // no copy for the first
        return found.empty() ? nullptr : found.front();
    }
    std::vector<SceneNode*> found = FindAllWithTag(tag);
    return found.empty() ? nullptr : found.front();
}

void Engine::ForEachNode(const std::function<void(SceneNode&)>& visit) const {
    if (active_) active_->ForEachNode(visit);
    persistent_->ForEachNode(visit);
}

// A node queued by Destroy may be deleted earlier along with its parent. Its entry has to go then,
// or ApplyDeferredChanges would follow a dangling pointer.
void Engine::OnNodeDeleted(SceneNode& node) { std::erase(pendingDestroy_, &node); }

void Engine::OnNodeMoved(SceneNode& node) {
    if (!node.activeInHierarchy()) return;  // nothing of an inactive subtree is listed
    drawLists_.Reorder(node);
    ui_.Reorder(node);
    tagIndex_.Reorder(node);
}

void Engine::OnNodeActivation(SceneNode& node, bool active) {
    if (!node.parent()) return;  // a scene root is no node of its scene's walk
    if (active) {
        tagIndex_.Add(node, node.tag());
    } else {
        tagIndex_.Remove(node, node.tag());
    }
}

void Engine::OnNodeRetagged(SceneNode& node, const std::string& oldTag) {
    if (node.parent()) tagIndex_.Retag(node, oldTag, node.tag());
}

// --- Components ---

void Engine::EnableComponent(Component& c) {
    SceneNode& node = c.node();
    if (!c.awoken_) {
        // Set before the call, so that an Awake that switches its node off and on again does not
        // run a second time.
        c.awoken_ = true;
        Guarded(c, "Awake", [&] { c.Awake(); });
        if (!node.activeInHierarchy()) return;  // Awake switched its node off
    }
    c.enabled_ = true;
    // Listed before OnEnable, so that an OnEnable switching its node off again unlists it.
    if (detail::DrawnKind kind = drawnKinds_.Of(c); kind != detail::DrawnKind::None) {
        drawLists_.Add(c, kind);
        ui_.Add(c, kind);
    }
    // A component that has had its Start goes straight back to the step lists. Any other waits for
    // RunStartPhase, which keeps Start ahead of its first Update. The pendingStart_ flag prevents
    // a second entry when a component is disabled and enabled again before that phase.
    if (c.started_) {
        AddToStepLists(c);
    } else if (!c.pendingStart_) {
        c.pendingStart_ = true;
        pendingStart_.push_back(&c);
    }
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
}

void Engine::DisableComponent(Component& c) {
    // An entry in pendingStart_ is left in place: RunStartPhase skips it if the component is still
    // disabled by then.
    c.enabled_ = false;
    if (detail::DrawnKind kind = drawnKinds_.Of(c); kind != detail::DrawnKind::None) {
        drawLists_.Remove(c, kind);
        ui_.Remove(c, kind);
    }
    fixedUpdates_.Remove(c.fixedSlot_);
    updates_.Remove(c.updateSlot_);
    lateUpdates_.Remove(c.lateSlot_);
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    // Comes after OnDisable, so the component's routines are not yet stopped while that handler
    // runs.
    routines_.StopAll(c);
}

void Engine::AddToStepLists(Component& c) {
    // Each step needs its bit in steps_ and a free slot: steps_ of 6 is kFixedUpdate (2) plus
    // kUpdate (4), so the component joins those two lists and not the late one. The slot test
    // prevents a double entry when a Start switches its node off and on, as EnableComponent and
    // RunStartPhase then both come here.
    if ((c.steps_ & Component::kFixedUpdate) && c.fixedSlot_ < 0) fixedUpdates_.Add(&c, c.fixedSlot_);
    if ((c.steps_ & Component::kUpdate) && c.updateSlot_ < 0) updates_.Add(&c, c.updateSlot_);
    if ((c.steps_ & Component::kLateUpdate) && c.lateSlot_ < 0) lateUpdates_.Add(&c, c.lateSlot_);
}

void Engine::OnComponentDeleted(Component& c) {
    // Only a component deleted without being disabled first can still be listed.
    if (c.enabled_) {
        detail::DrawnKind kind = drawnKinds_.Of(c);
        drawLists_.Remove(c, kind);
        ui_.Remove(c, kind);
    }
    fixedUpdates_.Remove(c.fixedSlot_);
    updates_.Remove(c.updateSlot_);
    lateUpdates_.Remove(c.lateSlot_);
    // Blanked rather than erased, because RunStartPhase may be walking the list by index and an
    // erase would shift the entries it has yet to reach.
    if (c.pendingStart_) std::replace(pendingStart_.begin(), pendingStart_.end(), &c, static_cast<Component*>(nullptr));
    routines_.StopAll(c);
}

void Engine::RunStartPhase() {
    // Components enabled by a Start join the end of the list and start in this phase too.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = std::exchange(pendingStart_[i], nullptr);
        if (!c) continue;
        // Cleared even when the component is then skipped as disabled, so that its next
        // EnableComponent queues it again.
        c->pendingStart_ = false;
        if (!c->enabled_ || c->started_) continue;
        // Set before Start runs, so that a Start that switches its node off and on does not queue
        // the component for a second Start.
        c->started_ = true;
        if (c->steps_ & Component::kStart) Guarded(*c, "Start", [&] { c->Start(); });
        // Start may have switched the component off, and a disabled one must not be listed.
        if (c->enabled_) AddToStepLists(*c);
    }
    pendingStart_.clear();
}

// --- The frame ---

void Engine::Frame(double unscaledStep) {
    if (inFrame_) throw std::logic_error("Frame() called from inside a frame");
    inFrame_ = true;
    frameBegins.Raise(unscaledStep);
    time_.BeginFrame(unscaledStep);
    audio_.Advance(unscaledStep);
    playerInput_.Step();
    web_->Poll();
    pictures_->Poll();
    network_->Poll();
    ads_->Poll();
    // Runs as many physics steps as TakeFixedStep grants, possibly none. They come before the
    // Start phase, so a component still waiting for its Start gets no FixedUpdate until a later
    // frame.
    while (time_.TakeFixedStep()) {
        time_.inFixedStep_ = true;
        fixedUpdates_.ForEach([&](Component& c) { Guarded(c, "FixedUpdate", [&] { c.FixedUpdate(); }); });
        physics_.Step(Time::kFixedDeltaTime);
        time_.inFixedStep_ = false;
    }
    RunStartPhase();
    updates_.ForEach([&](Component& c) { Guarded(c, "Update", [&] { c.Update(); }); });
    tweens_.Update(time_.deltaTime());
    routines_.RunDue(time_.frameCount());
    lateUpdates_.ForEach([&](Component& c) { Guarded(c, "LateUpdate", [&] { c.LateUpdate(); }); });
    EndOfFrame();
    // Cleared before frameEnded is raised, so a listener that calls LoadScene gets the scene at
    // once instead of a deferred load.
    inFrame_ = false;
    frameEnded.Raise();
}

void Engine::RunAction(const std::function<void()>& action) {
    // Inside a frame or another RunAction the action simply runs, and the outer call applies what
    // it deferred.
    if (inFrame_) {
        action();
        return;
    }
    inFrame_ = true;
    try {
        action();
    } catch (...) {
        // Without this reset the next Frame would refuse to run. What the action had deferred
        // stays queued for the next ApplyDeferredChanges.
        inFrame_ = false;
        throw;
    }
    inFrame_ = false;
    ApplyDeferredChanges();
    loadingScreen_.ApplyOutsideFrame();
}

void Engine::ApplyDeferredChanges() {
    physics_.SendEndedOverlaps();  // before the destroys, so that Exit handlers may still Destroy
    while (!pendingDestroy_.empty()) {
        SceneNode* node = pendingDestroy_.front();
        // Each entry leaves the queue before its node is destroyed, and the front is read afresh
        // each time, because handlers may queue further nodes and OnNodeDeleted may remove some.
        // Nodes queued during the loop are destroyed in this same pass.
        pendingDestroy_.erase(pendingDestroy_.begin());
        node->destroyPending_ = false;
        DestroyImmediate(*node);
    }
    if (!pendingSceneLoad_.empty()) {
        // The name is emptied before the scene is built, so that a load deferred by the new
        // scene's own Awake is kept for the next pass rather than wiped. Loading comes after the
        // destroys, so a load deferred by an OnDestroy above is still carried out here.
        std::string name = std::exchange(pendingSceneLoad_, {});
        ReplaceScene(BuildScene(name));
    }
}

void Engine::EndOfFrame() {
    ApplyDeferredChanges();
    loadingScreen_.EndOfFrame();
    // Preferences are flushed after the deferred changes, so that values stored by an OnDestroy or
    // a new scene's Awake are included.
    prefs_->Flush();
    audio_.Flush();
    input_.EndFrame();
    // A quit request only takes effect here, so the frame in which it was made still runs to its
    // end.
    if (application_.quitRequested_) application_.hasQuit_ = true;
}
