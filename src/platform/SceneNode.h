#pragma once

// A node of a scene: name, tag, active flag, transform, ordered children and components.
//
//   hierarchy    parent(), child(i), childCount(), AddChild(), SetParent(), Find()
//   activation   SetActive(), activeSelf(), activeInHierarchy()
//   transform    local and world position and rotation, Euler helpers in degrees
//   components   AddComponent<T>(), GetComponent<T>(), GetComponentInChildren<T>()

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Quat.h"
#include "platform/Vec3.h"

class Engine;
class Scene;

class SceneNode {
public:
    SceneNode(Engine& engine, Scene* scene, std::string name);
    ~SceneNode();
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;

    // Naming.
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // Names from the scene root down to this node, joined by '/'.
    std::string path() const;

    // Hierarchy.
    SceneNode* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    SceneNode& child(std::size_t i) const { return *children_.at(i); }
    SceneNode& AddChild(std::string name);
    // Moves this node under newParent (last child). With worldPositionStays the world pose is kept.
    void SetParent(SceneNode& newParent, bool worldPositionStays = true);
    std::size_t siblingIndex() const;
    // A descendant by a path of names joined by '/' ("panel/btn.OK"); null when there is none.
    SceneNode* Find(std::string_view path) const;
    Scene* scene() const { return scene_; }
    Engine& engine() const { return engine_; }
    // Counts nodes in the order they were made: a key that, unlike the node's address, is the
    // same in every run of the same play (physics orders its events by it).
    std::uint64_t serial() const { return serial_; }

    // Activation.
    void SetActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // True while this node or an ancestor is being destroyed (its scene unloading, for one).
    bool destroying() const {
        for (const SceneNode* n = this; n; n = n->parent_) {
            if (n->destroying_) return true;
        }
        return false;
    }

    // Transform. Rotation is a quaternion; the Euler helpers speak degrees.
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        Touch();
    }
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) {
        localRotation_ = q;
        Touch();
    }
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
    Vec3 position() const;
    void SetPosition(Vec3 world);
    Quat rotation() const;
    void SetRotation(Quat world);
    void SetPositionAndRotation(Vec3 position, Quat rotation);
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    // Grows whenever this node's or an ancestor's pose changes: a cheap "has it moved?".
    std::uint64_t poseStamp() const {
        std::uint64_t stamp = poseChanged_;
        for (const SceneNode* p = parent_; p; p = p->parent_) stamp = std::max(stamp, p->poseChanged_);
        return stamp;
    }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }

    // Components. A component added to a node that is active in the hierarchy wakes at once.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    std::size_t componentCount() const { return components_.size(); }
    Component& component(std::size_t i) const { return *components_.at(i); }

private:
    friend class Engine;
    friend class Scene;
    template <class T>
    friend class WeakRef;

    void Attach(std::unique_ptr<SceneNode> child);
    void AddComponentPtr(std::unique_ptr<Component> c, std::uint8_t steps);
    // Recomputes activeInHierarchy and sends the steps that follow from a change, down the subtree.
    void RefreshActivation();
    void SetHierarchyRoot(bool live);
    void SetScene(Scene* scene);
    void Touch() { poseChanged_ = ++poseClock_; }
    // Reads the world pose, computed afresh only when poseStamp() moved since it was last kept.
    void ReadWorldPose() const;
    // Forgets the kept world poses of this subtree (it was attached under another parent).
    void ForgetWorldPoses();

    static inline std::uint64_t poseClock_ = 0;
    static inline std::uint64_t serialClock_ = 0;

    Engine& engine_;
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    SceneNode* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneNode>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_;
    Quat localRotation_;
    std::uint64_t poseChanged_ = 0;
    // The world pose as last computed, and poseStamp() then: traffic and physics read every
    // moving node's pose several times a step, and each read walked the parent chain.
    mutable Vec3 worldPosition_;
    mutable Quat worldRotation_;
    mutable bool worldPoseKept_ = false;
    mutable std::uint64_t worldPoseStamp_ = 0;
    std::uint64_t serial_ = ++serialClock_;
    // This node's place among its siblings. Appending a child keeps its siblings' places; taking
    // one out marks them stale, and the next look-up numbers them again (the lists the frontend
    // draws from compare places as components are enabled, so this must not be a search).
    mutable std::size_t siblingIndex_ = 0;
    mutable bool childIndicesStale_ = false;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool liveRoot_ = false;          // the root of a loaded scene
    bool destroyPending_ = false;    // Destroy() was called; gone at the end of the frame
    bool destroying_ = false;        // its OnDisable/OnDestroy steps are being sent
    detail::Anchor<SceneNode> anchor_;
};

// Switches a node that a field may leave unset.
inline void SetActiveIfPresent(SceneNode* node, bool active) {
    if (node) node->SetActive(active);
}

template <class T, class... Args>
T& SceneNode::AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    AddComponentPtr(std::move(c), Component::StepsOf<T>());
    return ref;
}

template <class T>
T* SceneNode::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
T* SceneNode::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return node_->GetComponent<T>();
}
