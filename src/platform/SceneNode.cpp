/*
 * Keeps the scene tree consistent while nodes are added, moved, switched and posed. Each node owns
 * its children and components; parent_ is a plain back pointer. Changes that can affect whether a
 * node is active end in RefreshActivation, which tells the engine and then works down the subtree.
 * Only local poses are set directly: world poses are worked out from the parent chain when read,
 * then kept until a stamp shows a change. Component steps may alter the tree during these calls,
 * so links and indices are put right before any step runs.
 */
#include "platform/SceneNode.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/Engine.h"

SceneNode::SceneNode(Engine& engine, Scene* scene, std::string name)
    : engine_(engine), scene_(scene), name_(std::move(name)) {}

// The body runs before the members are destroyed, so the engine is told while the components still
// exist. Child nodes report for themselves when children_ is destroyed afterwards.
SceneNode::~SceneNode() {
    if (activeInHierarchy_) engine_.OnNodeActivation(*this, false);  // a node deleted while live
    for (auto& c : components_) engine_.OnComponentDeleted(*c);
    if (destroyPending_) engine_.OnNodeDeleted(*this);
}

void SceneNode::SetTag(std::string tag) {
    // The engine gets the old tag as well, since tag_ already holds the new one by then.
    std::string old = std::exchange(tag_, std::move(tag));
    if (activeInHierarchy_) engine_.OnNodeRetagged(*this, old);
}

std::string SceneNode::path() const {
    std::string result = name_;
    // Stops short of the topmost node, so the scene's unnamed root adds no leading slash:
    // "btn.Restart" under "pauseScreen" gives "pauseScreen/btn.Restart".
    for (const SceneNode* p = parent_; p && p->parent_; p = p->parent_) result = p->name_ + "/" + result;
    return result;
}

SceneNode& SceneNode::AddChild(std::string name) {
    auto child = std::make_unique<SceneNode>(engine_, scene_, std::move(name));
    SceneNode& ref = *child;
    Attach(std::move(child));
    return ref;
}

void SceneNode::SetScene(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) child->SetScene(scene);
}

void SceneNode::Attach(std::unique_ptr<SceneNode> child) {
    child->parent_ = this;
    child->ForgetWorldPoses();
    if (child->scene_ != scene_) child->SetScene(scene_);
    SceneNode& ref = *child;
    ref.siblingIndex_ = children_.size();
    children_.push_back(std::move(child));
    // Last, because it reads the parent's state and may run component steps, which should find the
    // node fully linked.
    ref.RefreshActivation();
}

void SceneNode::SetParent(SceneNode& newParent, bool worldPositionStays) {
    // Both checks come before any change, so a refused move leaves the tree as it was.
    for (const SceneNode* p = &newParent; p; p = p->parent_) {
        if (p == this) throw std::logic_error("'" + name_ + "' cannot be moved under itself");
    }
    if (!parent_) throw std::logic_error("'" + name_ + "' is a scene root");
    // The world pose has to be read while the old parent is still linked.
    Vec3 worldPosition = position();
    Quat worldRotation = rotation();
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
    // Holds ownership across the erase, which would otherwise delete this node.
    std::unique_ptr<SceneNode> self = std::move(*it);
    siblings.erase(it);
    parent_->childIndicesStale_ = true;
    self->parent_ = &newParent;
    ForgetWorldPoses();
    // Taken after the erase, so moving a node to its own parent puts it last: A in A, B, C gets
    // index 2, giving B, C, A.
    siblingIndex_ = newParent.children_.size();
    if (scene_ != newParent.scene_) SetScene(newParent.scene_);
    newParent.children_.push_back(std::move(self));
    // Before any activation change, so that the lists are in order again when steps run.
    engine_.OnNodeMoved(*this);
    Touch();
    if (worldPositionStays) SetPositionAndRotation(worldPosition, worldRotation);
    RefreshActivation();
}

std::size_t SceneNode::siblingIndex() const {
    if (!parent_) return 0;
    // Removing a child only marks the indices stale, and the next query renumbers all siblings
    // once, so a run of removals costs one pass.
    if (parent_->childIndicesStale_) {
        for (std::size_t i = 0; i < parent_->children_.size(); ++i) parent_->children_[i]->siblingIndex_ = i;
        parent_->childIndicesStale_ = false;
    }
    return siblingIndex_;
}

// Takes one name per round: "a/b" finds child a, then looks for b in it. The first child with a
// matching name is taken, with no return to later siblings of the same name. An empty path gives
// null.
SceneNode* SceneNode::Find(std::string_view path) const {
    const SceneNode* at = this;
    while (!path.empty() && at) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneNode* next = nullptr;
        for (const auto& child : at->children_) {
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneNode*>(at == this ? nullptr : at);
}

void SceneNode::SetActive(bool active) {
    // activeSelf_ is this node's own wish. Under an inactive parent it is only stored, and takes
    // effect once the parent becomes active.
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActivation();
}

void SceneNode::SetHierarchyRoot(bool live) {
    liveRoot_ = live;
    RefreshActivation();
}

void SceneNode::RefreshActivation() {
    bool now = activeSelf_ && !destroying_ && (parent_ ? parent_->activeInHierarchy_ : liveRoot_);
    // An unchanged node ends the walk, because its descendants depend on it and cannot have
    // changed through it.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    engine_.OnNodeActivation(*this, now);  // before any step, which may search for tags
    // A step may switch this node again; each loop stops as soon as the state it sends is stale.
    for (std::size_t i = 0; i < components_.size() && activeInHierarchy_ == now; ++i) {
        Component& c = *components_[i];
        // Skips components already in the right state, such as one added by an earlier step, which
        // AddComponentPtr enabled itself. Indexing rather than iterators keeps the loop valid when
        // components_ grows.
        if (now && !c.enabled_) engine_.EnableComponent(c);
        if (!now && c.enabled_) engine_.DisableComponent(c);
    }
    for (std::size_t i = 0; i < children_.size() && activeInHierarchy_ == now; ++i) children_[i]->RefreshActivation();
}

void SceneNode::AddComponentPtr(std::unique_ptr<Component> c, std::uint8_t steps) {
    c->node_ = this;
    c->steps_ = steps;
    Component& ref = *c;
    components_.push_back(std::move(c));
    // On an inactive node the component stays disabled until RefreshActivation turns the node on.
    if (activeInHierarchy_) engine_.EnableComponent(ref);
}

// The stamp is the newest pose change of this node and its ancestors (the clock only grows), so
// an unchanged stamp means an unchanged chain. A node attached under a new parent without a
// pose change of its own forgets what it kept (ForgetWorldPoses).
void SceneNode::ReadWorldPose() const {
    std::uint64_t stamp = poseStamp();
    if (worldPoseKept_ && worldPoseStamp_ == stamp) return;
    if (!parent_) {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
    } else {
        // Brings the whole chain above up to date first; an ancestor whose kept pose is current
        // returns at once.
        parent_->ReadWorldPose();
        Quat turn = parent_->worldRotation_;
        bool turned = !(turn == Quat::Identity());  // most parents do not turn
        worldRotation_ = turned ? turn * localRotation_ : localRotation_;
        // The local offset is turned before it is added: with a parent at (10, 0, 0) turned 90
        // degrees about y, a child at local (0, 0, 1) stands at (11, 0, 0), up to rounding.
        worldPosition_ = parent_->worldPosition_ + (turned ? turn * localPosition_ : localPosition_);
    }
    worldPoseKept_ = true;
    worldPoseStamp_ = stamp;
}

void SceneNode::ForgetWorldPoses() {
    worldPoseKept_ = false;
    for (auto& child : children_) child->ForgetWorldPoses();
}

Vec3 SceneNode::position() const {
    ReadWorldPose();
    return worldPosition_;
}

Quat SceneNode::rotation() const {
    ReadWorldPose();
    return worldRotation_;
}

void SceneNode::SetPosition(Vec3 world) {
    // Undoes ReadWorldPose: the parent's position is subtracted first, then its turn is reversed.
    // Inverse only negates x, y and z, so this relies on unit rotations.
    SetLocalPosition(parent_ ? parent_->rotation().Inverse() * (world - parent_->position()) : world);
}

void SceneNode::SetRotation(Quat world) { SetLocalRotation(parent_ ? parent_->rotation().Inverse() * world : world); }

// As SetPosition then SetRotation, reading the parent's pose once: physics sets every moving
// body's node this way each step.
void SceneNode::SetPositionAndRotation(Vec3 p, Quat r) {
    if (parent_) {
        parent_->ReadWorldPose();
        Quat undo = parent_->worldRotation_.Inverse();
        localPosition_ = undo * (p - parent_->worldPosition_);
        localRotation_ = undo * r;
    } else {
        localPosition_ = p;
        localRotation_ = r;
    }
    // One call after both fields are set covers the position and the rotation together.
    Touch();
}
