#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/TimedRoutine.h"
#include "platform/WeakRef.h"

class Engine;
class SceneNode;
class Collider;
struct Collision;

// A component is a piece of behaviour owned by a SceneNode. Derive from it and override only the
// steps you use; the engine schedules a component only for the steps it overrides.
//
// The lifecycle, in the order the engine calls it:
//   Awake        once, the first time the node is active in the hierarchy (at scene load for nodes
//                that start active). In a scene load every Awake runs before any Start, depth first
//                over the hierarchy, components in the order they were attached.
//   OnEnable     each time the node becomes active in the hierarchy (right after Awake the first time).
//   Start        once, in the Start phase of the first frame in which the component is enabled;
//                always before its first Update or FixedUpdate.
//   FixedUpdate  every physics step (0.02 s of scaled time; none while the time scale is 0),
//                followed by trigger and contact events (OnTrigger*, OnCollision*; PhysicsWorld.h
//                gives their order, and when the Exit of a side switched off comes).
//   Update       every frame. After all Updates the tweens advance (TweenService), then the
//                routines due this frame resume, so a routine sees this frame's tweened poses.
//   LateUpdate   after all Updates, tweens and routines (cameras follow here).
//   OnApplicationPause  when the system pauses or resumes the app.
//   OnDisable    each time the node leaves the active hierarchy; its routines end then.
//   OnDestroy    once, when the node is destroyed or its scene unloaded (only if Awake ran).
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    SceneNode& node() const { return *node_; }
    Engine& engine() const;
    // True from OnEnable to OnDisable.
    bool isActiveAndEnabled() const { return enabled_; }

    template <class T>
    T* GetComponent() const;

    // Starts a routine owned by this component; it runs at once until its first wait. A routine
    // ends when it finishes, when this node leaves the active hierarchy, or when it is destroyed.
    // Starting one on an inactive node logs an error and starts nothing.
    RoutineHandle StartRoutine(TimedRoutine body, std::string name = {});
    void StopRoutine(std::string_view name);  // every running routine of this component with that name
    void StopRoutine(RoutineHandle routine);
    void StopAllRoutines();

    // The steps. Overrides are public too: the engine tells which steps a class uses by looking
    // for its own declarations of them, which must be accessible.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(Collision&) {}
    virtual void OnCollisionStay(Collision&) {}
    virtual void OnCollisionExit(Collision&) {}
    // The system paused (true) or resumed (false) the app: on the desktop, the window was
    // minimised or restored. Sent to every component that is active and enabled.
    virtual void OnApplicationPause(bool /*paused*/) {}

protected:
    // Points a static `_instance` field at this component; the engine sets it back to null when
    // this component is destroyed (unless it has been pointed elsewhere meanwhile).
    template <class T>
    void BindInstance(T*& slot) {
        T* self = static_cast<T*>(this);
        slot = self;
        instanceResets_.push_back([&slot, self] {
            if (slot == self) slot = nullptr;
        });
    }

private:
    friend class SceneNode;
    friend class Engine;
    friend class RoutineScheduler;
    template <class T>
    friend class WeakRef;

    enum Step : std::uint8_t { kStart = 1, kFixedUpdate = 2, kUpdate = 4, kLateUpdate = 8 };

    template <class T>
    static std::uint8_t StepsOf();

    SceneNode* node_ = nullptr;
    std::uint8_t steps_ = 0;
    bool awoken_ = false;
    bool enabled_ = false;
    bool started_ = false;
    bool pendingStart_ = false;
    // Positions in the engine's step lists, -1 while not listed.
    int fixedSlot_ = -1, updateSlot_ = -1, lateSlot_ = -1;
    std::vector<std::uint64_t> routines_;
    std::vector<std::function<void()>> instanceResets_;
    detail::Anchor<Component> anchor_;
};

// A step counts as overridden when T (or a base between T and Component) declares it: then
// &T::Step is a member of that class rather than of Component.
template <class T>
std::uint8_t Component::StepsOf() {
    std::uint8_t steps = 0;
    if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) steps |= kStart;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) steps |= kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) steps |= kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) steps |= kLateUpdate;
    return steps;
}
